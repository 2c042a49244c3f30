#pragma once
// Replaces a stored file without ever risking both copies: the new document is written and
// synced to a temporary file beside the target first, the previous target is copied to the
// backup, and only then is the temporary file renamed over the target. A crash or a full disk
// at any point leaves either the old or the new target, and the backup is copied, not moved,
// so it also works when the backup lives on another volume than the target. Only a previous
// target that holds the document the program knows (loaded or saved) is copied; any other is
// handed to the caller to keep before it is replaced. A target that cannot be read, or that
// another account put in a shared folder, is never replaced: the save fails.
#include "FileOps.h"
#include "KnownDocument.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class SafeSave {
public:
    struct Result {
        // Why the backup could not be refreshed; the caller logs it. The save itself is done.
        std::optional<QString> backupProblem;
    };

    // Called with the bytes of a target the save is about to replace that does not hold the
    // known document; it keeps them somewhere or throws IoFailure.
    using KeepReplaced = std::function<void(const QByteArray& bytes)>;

    // Throws IoFailure when the new document cannot be written or put in place, when a target
    // that is not the known document cannot be kept, or when the target is a regular file that
    // cannot be read or is another account's (FileOps::isForeign); the target and the backup
    // are then untouched and no temporary file is left. `known` is what the target is known to hold;
    // the backup is refreshed only from a target that still holds it, and is otherwise left as
    // it is (it may be the last good copy) while the target goes to keepReplaced. Once the new
    // document is in place, `known` is that document.
    static Result save(const QString& target, const QString& backup, const QByteArray& bytes, KnownDocument& known,
                       const KeepReplaced& keepReplaced, FileOps& ops = FileOps::system());

    // Writes a whole file through a temporary file beside `to` and a rename, so `to` is either
    // its old self or the complete new one, with this mode. Throws IoFailure.
    static void writeFile(const QString& to, const QByteArray& bytes, FileOps& ops = FileOps::system(),
                          unsigned mode = FileOps::FILE_MODE);
    // The same with a temporary file the caller made beside `to` (FileOps::createTemp), which
    // is removed when anything fails.
    static void replaceWith(FileOps::TempFile file, const QString& to, const QByteArray& bytes, FileOps& ops);

private:
    // Writes bytes to a new synced and closed temporary file beside nearPath; returns its path.
    static QString writeTemp(const QString& nearPath, const QByteArray& bytes, FileOps& ops,
                             unsigned mode = FileOps::FILE_MODE);
    // Writes, syncs and closes the temporary file; removes it and throws when a step fails.
    static QString finishTemp(FileOps::TempFile file, const QByteArray& bytes, FileOps& ops);
};
