/*
 * Provides the real choosers the options pages call. showFileDialog runs a modal Qt file dialog
 * set up from a FileChoice, and showFontPicker runs the font picker. standard wraps both as the
 * pages' function objects. nearestFolder gives a chooser a folder that exists to open in.
 */
#include "OptionsChoosers.h"

#include "utils/FontPickerDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString OptionsChoosers::nearestFolder(const QString& path) {
    QString folder = QFileInfo(path).absoluteFilePath();
    // Climbs one level per pass: for "/a/b/c.wav" with only "/a" existing, it tries c.wav, then
    // "/a/b", and stops at "/a".
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        // At the root, absolutePath returns the path itself and the loop would never end.
        if (up == folder)
            return QDir::homePath();
        folder = up;
    }
    return folder;
}

std::optional<QString> OptionsChoosers::showFileDialog(QWidget* owner, const FileChoice& choice) {
    QFileDialog dialog(owner, choice.title, choice.directory);
    // Qt's own dialog everywhere: its name filters ignore case, so "A.WAV" is offered as well.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, choice.approveText);
    if (choice.directoriesOnly) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!choice.nameFilters.isEmpty()) {
            // The platform's filter for every file stays available after the page's own.
            dialog.setNameFilters(choice.nameFilters + QStringList{QStringLiteral("All files (*)")});
            dialog.selectNameFilter(choice.nameFilters.first());
        }
        if (!choice.selected.isEmpty())
            dialog.selectFile(choice.selected);
    }
    // Cancelling, or accepting with nothing selected, both give none.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<LightweightFont> OptionsChoosers::showFontPicker(QWidget* owner, const Nls& nls,
                                                               const std::optional<LightweightFont>& font) {
    FontPickerDialog picker(owner, nls, font);
    // The return value of exec is ignored; wasAccepted decides.
    picker.exec();
    if (!picker.wasAccepted())
        return std::nullopt;
    return picker.getSelectedFont();
}

OptionsChoosers OptionsChoosers::standard(const Nls& nls) {
    OptionsChoosers choosers;
    choosers.chooseFile = &OptionsChoosers::showFileDialog;
    // Binds nls into the FontChooser signature, which has no texts parameter.
    choosers.chooseFont = [&nls](QWidget* owner, const std::optional<LightweightFont>& font) {
        return showFontPicker(owner, nls, font);
    };
    return choosers;
}
