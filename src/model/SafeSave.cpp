#include "SafeSave.h"

#include "utils/core/Failure.h"

#include <QFileInfo>

namespace {

void removeQuietly(FileOps& ops, const QString& path) {
    try {
        ops.remove(path);
    } catch (const Failure&) {
        // A stray temporary file is harmless; the failure that got us here matters more.
    }
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

} // namespace

SafeSave::Result SafeSave::save(const QString& target, const QString& backup, const QByteArray& bytes,
                                KnownDocument& known, const KeepReplaced& keepReplaced, FileOps& ops) {
    const QString temp = writeTemp(target, bytes, ops);

    Result result;
    try {
        // Only a target that holds the document the program knows (loaded or saved) becomes the
        // backup, which may hold the last good copy. Any other is kept aside before it is
        // replaced: it may be a list the program never saw, in a data folder chosen since or
        // changed behind its back. Another account's file in a shared folder is neither.
        if (ops.exists(target)) {
            if (ops.isForeign(target)) {
                result.backupProblem = FileOps::foreignMessage(target);
            } else {
                QByteArray previous;
                bool unknown = false;
                try {
                    previous = ops.readAll(target);
                    unknown = !known.holds(previous);
                    if (!unknown)
                        writeFile(backup, previous, ops);
                    else if (!known.isEmpty())
                        throw IoFailure(target + QStringLiteral(" (Not what the program last read or wrote)"));
                } catch (const Failure& f) {
                    result.backupProblem = f.message().value_or(QStringLiteral("null"));
                }
                // A copy that cannot be kept fails the save: the target stays as it is.
                if (unknown)
                    keepReplaced(previous);
            }
        }
        ops.rename(temp, target);
    } catch (const Failure&) {
        removeQuietly(ops, temp);
        throw;
    }
    known.remember(bytes);

    // The new target is in place; a folder that cannot be synced (some file systems refuse)
    // does not make the save a failure.
    try {
        ops.syncDirectory(folderOf(target));
    } catch (const Failure&) {
    }
    return result;
}

void SafeSave::writeFile(const QString& to, const QByteArray& bytes, FileOps& ops, unsigned mode) {
    const QString temp = writeTemp(to, bytes, ops, mode);
    try {
        ops.rename(temp, to);
    } catch (const Failure&) {
        removeQuietly(ops, temp);
        throw;
    }
    try {
        ops.syncDirectory(folderOf(to));
    } catch (const Failure&) {
    }
}

QString SafeSave::writeTemp(const QString& nearPath, const QByteArray& bytes, FileOps& ops, unsigned mode) {
    FileOps::TempFile file = ops.createTemp(nearPath, mode);
    try {
        ops.write(file, bytes);
        ops.sync(file);
        ops.close(file);
    } catch (const Failure&) {
        if (file.fd >= 0) {
            try {
                ops.close(file);
            } catch (const Failure&) {
            }
        }
        removeQuietly(ops, file.path);
        throw;
    }
    return file.path;
}
