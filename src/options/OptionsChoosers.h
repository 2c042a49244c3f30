#pragma once
// The file, directory and font choosers the options pages open. The program uses Qt's file
// dialog and the font picker; tests answer in their place.
#include "model/LightweightFont.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Nls;
class QWidget;

// What a page asks of a file chooser.
struct FileChoice {
    QString title;
    QString approveText;
    // The folder the chooser opens in, and the entry it preselects there (may be empty).
    QString directory;
    QString selected;
    // Name filters, the first one current; empty for directories.
    QStringList nameFilters;
    bool directoriesOnly = false;
};

struct OptionsChoosers {
    // The chosen file or directory (an absolute path), or none when the user cancelled.
    using FileChooser = std::function<std::optional<QString>(QWidget* owner, const FileChoice& choice)>;
    // The chosen font, or none when the user cancelled; opened with the given font preselected.
    using FontChooser =
        std::function<std::optional<LightweightFont>(QWidget* owner, const std::optional<LightweightFont>& font)>;

    FileChooser chooseFile;
    FontChooser chooseFont;

    // Qt's own file dialog (so the filters behave alike everywhere) and the font picker, with
    // the texts of nls (which must outlive the choosers).
    static OptionsChoosers standard(const Nls& nls);
    static std::optional<QString> showFileDialog(QWidget* owner, const FileChoice& choice);
    // The folder itself when it exists, else its nearest existing parent, else the home folder.
    static QString nearestFolder(const QString& path);

    static std::optional<LightweightFont> showFontPicker(QWidget* owner, const Nls& nls,
                                                         const std::optional<LightweightFont>& font);
};
