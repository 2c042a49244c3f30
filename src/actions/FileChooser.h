#pragma once
// The file chooser the import and export commands show: the program uses a real modal dialog,
// tests script the answer.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QFileInfo;
class QWidget;

class FileChooser {
public:
    enum class Mode { Open, Save };

    struct FileType {
        QString description; // as shown in the type list, "Name (*.ext)"
        std::function<bool(const QFileInfo&)> accept; // which entries the type lists
    };

    struct Request {
        QString title;
        QString approveText;
        // The only types offered (no all-files type); the first one starts selected.
        std::vector<FileType> types;
        Mode mode = Mode::Open;
    };

    struct Choice {
        QString path;
        int type; // index into the request's types
    };

    virtual ~FileChooser() = default;
    // Modal, owned by owner; none when the user does not approve.
    virtual std::optional<Choice> choose(QWidget* owner, const Request& request) = 0;
};
