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

SafeSave::Result SafeSave::save(const QString& target, const QString& backup, const QByteArray& bytes) {
    return save(target, backup, bytes, FileOps::system());
}

SafeSave::Result SafeSave::save(const QString& target, const QString& backup, const QByteArray& bytes,
                                FileOps& ops) {
    const QString temp = writeTemp(target, bytes, ops);

    Result result;
    bool hadTarget = false;
    try {
        hadTarget = ops.exists(target);
        if (hadTarget) {
            try {
                copyFile(target, backup, ops);
            } catch (const Failure& f) {
                result.backupProblem = f.message().value_or(QStringLiteral("null"));
            }
        }
        ops.rename(temp, target);
    } catch (const Failure&) {
        removeQuietly(ops, temp);
        throw;
    }

    // With no previous target the backup is left alone: when the file went missing (a data
    // folder on a drive that is not mounted, say) the backup is the last good copy of the list.

    // The new target is in place; a folder that cannot be synced (some file systems refuse)
    // does not make the save a failure.
    try {
        ops.syncDirectory(folderOf(target));
    } catch (const Failure&) {
    }
    return result;
}

void SafeSave::copyFile(const QString& from, const QString& to, FileOps& ops) { writeFile(to, ops.readAll(from), ops); }

void SafeSave::writeFile(const QString& to, const QByteArray& bytes, FileOps& ops) {
    const QString temp = writeTemp(to, bytes, ops);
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

QString SafeSave::writeTemp(const QString& nearPath, const QByteArray& bytes, FileOps& ops) {
    FileOps::TempFile file = ops.createTemp(nearPath);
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
