#include "SafeSave.h"

#include "utils/core/Failure.h"

#include <QFile>
#include <sys/stat.h>

namespace {

void removeQuietly(FileOps& ops, const QString& path) {
    try {
        ops.remove(path);
    } catch (const Failure&) {
        // A stray temporary file is harmless; the failure that got us here matters more.
    }
}

// As written, never tidied (see FileOps::createTemp).
QString folderOf(const QString& path) {
    const QString folder = FileOps::folderPart(path);
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

// A regular file at the path, a link to one included.
bool isRegularFile(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

SafeSave::Result SafeSave::save(const QString& target, const QString& backup, const QByteArray& bytes,
                                KnownDocument& known, const KeepReplaced& keepReplaced, FileOps& ops) {
    // Another account's file in a shared folder was refused when it was read; replacing it
    // would throw away its owner's list (only a sticky folder stops that).
    if (ops.isForeign(target))
        throw IoFailure(FileOps::foreignMessage(target));
    const QString temp = writeTemp(target, bytes, ops);

    Result result;
    try {
        // Only a target that holds the document the program knows (loaded or saved) becomes the
        // backup, which may hold the last good copy. Any other is kept aside before it is
        // replaced: it may be a list the program never saw, in a data folder chosen since or
        // changed behind its back.
        if (ops.exists(target)) {
            QByteArray previous;
            bool read = false;
            bool unknown = false;
            try {
                previous = ops.readAll(target);
                read = true;
                unknown = !known.holds(previous);
                // A backup another account put in a shared folder was refused when read and is
                // not replaced either; the save goes on without refreshing it.
                if (!unknown && ops.isForeign(backup))
                    throw IoFailure(FileOps::foreignMessage(backup));
                if (!unknown)
                    writeFile(backup, previous, ops);
                else if (!known.isEmpty())
                    throw IoFailure(target + QStringLiteral(" (Not what the program last read or wrote)"));
            } catch (const Failure& f) {
                // A file that holds something but cannot be read can neither be kept nor be
                // known to be ours: it is not replaced. (A FIFO or a device holds no list.)
                if (!read && isRegularFile(target))
                    throw;
                result.backupProblem = f.message().value_or(QStringLiteral("null"));
            }
            // A copy that cannot be kept fails the save: the target stays as it is.
            if (unknown)
                keepReplaced(previous);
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
    replaceWith(ops.createTemp(to, mode), to, bytes, ops);
}

void SafeSave::replaceWith(FileOps::TempFile file, const QString& to, const QByteArray& bytes, FileOps& ops) {
    const QString temp = finishTemp(file, bytes, ops);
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
    return finishTemp(ops.createTemp(nearPath, mode), bytes, ops);
}

QString SafeSave::finishTemp(FileOps::TempFile file, const QByteArray& bytes, FileOps& ops) {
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
