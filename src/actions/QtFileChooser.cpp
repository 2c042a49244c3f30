/*
 * Runs one modal Qt file dialog per request and returns the chosen path with the index of the file
 * type that was selected. The request's type descriptions become the dialog's name filters. A
 * proxy model hides any entry that the selected type's accept function rejects, and switching the
 * filter in the dialog swaps that function. A cancelled dialog, an empty selection or a filter not
 * found among the descriptions gives no choice.
 */
#include "QtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

// Lists what the selected file type accepts.
class FileTypeFilter : public QSortFilterProxyModel {
public:
    explicit FileTypeFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

    void setAccept(std::function<bool(const QFileInfo&)> accept) {
        _accept = std::move(accept);
        invalidateFilter();
    }

protected:
    // Every row passes when the source is not a QFileSystemModel or no accept function is set, so
    // an unknown filter lists everything.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || !_accept)
            return true;
        return _accept(files->fileInfo(files->index(row, 0, parent)));
    }

private:
    std::function<bool(const QFileInfo&)> _accept;
};

} // namespace

// A function-local static, created on first use and shared by every caller.
QtFileChooser& QtFileChooser::instance() {
    static QtFileChooser chooser;
    return chooser;
}

std::optional<FileChooser::Choice> QtFileChooser::choose(QWidget* owner, const Request& request) {
    QFileDialog dialog(owner, request.title);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    auto* filter = new FileTypeFilter(&dialog);
    dialog.setProxyModel(filter);
    dialog.setDirectory(QDir::homePath());
    dialog.setAcceptMode(request.mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mode == Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, request.approveText);
    QStringList descriptions;
    for (const FileType& type : request.types)
        descriptions << type.description;
    dialog.setNameFilters(descriptions);
    // indexOf gives -1 for a text not in the list; when two types share a description, the first
    // one's index wins.
    const auto typeIndex = [&descriptions](const QString& selected) { return int(descriptions.indexOf(selected)); };
    const auto follow = [&](const QString& selected) {
        const int i = typeIndex(selected);
        filter->setAccept(i >= 0 ? request.types[std::size_t(i)].accept : nullptr);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    // follow is also called directly, so the first type's accept function is in place before the
    // dialog opens.
    if (!descriptions.isEmpty()) {
        dialog.selectNameFilter(descriptions.first());
        follow(descriptions.first());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The type is the filter shown when the dialog closes: with types A and B and B selected, the
    // result carries index 1.
    const int type = typeIndex(dialog.selectedNameFilter());
    if (type < 0)
        return std::nullopt;
    return Choice{dialog.selectedFiles().first(), type};
}
