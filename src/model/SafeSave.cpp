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
                                KnownDocument& known, FileOps& ops) {
    const QString temp = writeTemp(target, bytes, ops);

    Result result;
    try {
        // With nothing known (a file that failed to load, one in a folder chosen since) the
        // target is left out of the backup, which may hold the last good copy; so is a target
        // that went missing (a data folder on a drive that is not mounted, say).
        if (!known.isEmpty() && ops.exists(target)) {
            try {
                const QByteArray previous = ops.readAll(target);
                if (!known.holds(previous))
                    throw IoFailure(target + QStringLiteral(" (Not what the program last read or wrote)"));
                writeFile(backup, previous, ops);
            } catch (const Failure& f) {
                result.backupProblem = f.message().value_or(QStringLiteral("null"));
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
