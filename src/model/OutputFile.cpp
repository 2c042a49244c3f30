#include "OutputFile.h"

#include "FileOps.h"
#include "SafeSave.h"
#include "utils/core/Failure.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int MAX_LINKS = 40; // as many as the kernel follows

[[noreturn]] void failWithErrno(const QString& path, int error) { throw IoFailure(FileOps::errnoMessage(path, error)); }

// Takes the room a regular file needs before its first byte changes, so a full disk (or a
// size limit) leaves the old file whole. A failure gives back what it took; file systems
// that cannot reserve room are written all the same.
void reserveRoom(const QString& chosen, int fd, qsizetype size) {
    struct stat st;
    // Also within the old size: a sparse file has room to take there too.
    if (size == 0 || ::fstat(fd, &st) != 0)
        return;
    if (::fallocate(fd, 0, 0, off_t(size)) == 0)
        return;
    const int error = errno;
    if (error == EOPNOTSUPP || error == ENOSYS || error == EINVAL)
        return;
    [[maybe_unused]] const int restored = ::ftruncate(fd, st.st_size);
    failWithErrno(chosen, error);
}

// Writes straight into a file that is there already: a device or a pipe, which cannot be
// replaced, or a regular file that can be written but not replaced. Non-blocking open, so a
// pipe nobody reads fails at once instead of hanging the window.
void writeInPlace(const QString& chosen, const QString& path, const QByteArray& bytes, FileOps& ops, bool regular) {
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (regular ? 0 : O_NONBLOCK);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        failWithErrno(chosen, errno);
    FileOps::TempFile file{fd, path, chosen};
    try {
        const int current = ::fcntl(fd, F_GETFL);
        if (current < 0 || ::fcntl(fd, F_SETFL, current & ~O_NONBLOCK) != 0)
            failWithErrno(chosen, errno);
        if (regular)
            reserveRoom(chosen, fd, bytes.size());
        ops.write(file, bytes);
        if (regular) {
            // Written over from the start; what an older, longer file held beyond goes.
            if (::ftruncate(fd, off_t(bytes.size())) != 0)
                failWithErrno(chosen, errno);
            ops.sync(file);
        }
    } catch (const Failure&) {
        try {
            ops.close(file);
        } catch (const Failure&) {
        }
        throw;
    }
    ops.close(file);
}

constexpr long PROC_FILE_SYSTEM = 0x9FA0;

// Whether the link lies on /proc, whose links (a process's open files) name no path to follow.
bool isProcessLink(const QString& link) {
    const QString folder = FileOps::folderPart(link);
    struct statfs fs;
    return ::statfs(folder.isEmpty() ? "." : QFile::encodeName(folder).constData(), &fs) == 0
           && fs.f_type == PROC_FILE_SYSTEM;
}

// The file the chosen path stands for once the links at its name are followed. A relative
// link is joined to the folder it lies in as written, never tidied: the system resolves a
// ".." after a linked folder where that link leads, and so must every step here. Nothing
// when only the system can follow a link: one to a name that is no text (not UTF-8), or one
// of /proc. A link, or a file, that another account put in a folder others can write to is
// refused, as the system refuses to follow such links (it may lead to any file of the user's).
std::optional<QString> resolveTarget(const QString& chosen, FileOps& ops) {
    QString path = chosen;
    for (int links = 0; links <= MAX_LINKS; ++links) {
        if (ops.isForeign(path))
            throw IoFailure(FileOps::foreignMessage(path));
        const QByteArray native = QFile::encodeName(path);
        struct stat st;
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        if (isProcessLink(path))
            return std::nullopt;
        QByteArray target(PATH_MAX + 1, Qt::Uninitialized);
        const ssize_t n = ::readlink(native.constData(), target.data(), target.size());
        if (n < 0)
            failWithErrno(path, errno);
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        if (QFile::encodeName(next) != target)
            return std::nullopt;
        path = next.startsWith(u'/') ? next : FileOps::folderPart(path) + next;
    }
    failWithErrno(chosen, ELOOP);
}

// Gives a temporary file what the file it replaces shows besides its mode: owner, group and
// access list, so that whoever could use the old file can use the new one and nobody else.
// False when that cannot be done (the user may not give files away): the file is then
// written in place instead.
bool takeOverAccess(int fd, const QByteArray& replaced, const struct stat& old) {
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        && ::fchown(fd, now.st_uid == old.st_uid ? uid_t(-1) : old.st_uid,
                    now.st_gid == old.st_gid ? gid_t(-1) : old.st_gid) != 0)
        return false;
    const std::optional<QByteArray> acl = FileOps::accessListOf(replaced);
    if (!acl)
        return false;
    if (!acl->isEmpty())
        return ::fsetxattr(fd, FileOps::ACCESS_LIST, acl->constData(), size_t(acl->size()), 0) == 0;
    // None on the old file: none on the new one either, whatever the folder hands down.
    return ::fremovexattr(fd, FileOps::ACCESS_LIST) == 0 || errno == ENODATA || errno == ENOTSUP;
}

void discard(FileOps::TempFile& temp, FileOps& ops) {
    try {
        ops.close(temp);
    } catch (const Failure&) {
    }
    try {
        ops.remove(temp.path);
    } catch (const Failure&) {
    }
}

// The mode bits a default access list gives new files (owner, mask or else owning group,
// others); nothing for a folder without one.
std::optional<unsigned> defaultAccessListMode(const QString& folder) {
    const std::optional<QByteArray> acl =
        FileOps::accessListOf(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder), FileOps::DEFAULT_ACCESS_LIST);
    if (!acl || acl->isEmpty())
        return std::nullopt;
    constexpr quint16 OWNER = 0x01, OWNING_GROUP = 0x04, MASK = 0x10, OTHERS = 0x20;
    unsigned owner = 0, group = 0, mask = 0, others = 0;
    bool masked = false;
    for (qsizetype at = 4; at + 8 <= acl->size(); at += 8) {
        quint16 tag, permissions;
        std::memcpy(&tag, acl->constData() + at, 2);
        std::memcpy(&permissions, acl->constData() + at + 2, 2);
        switch (tag) {
        case OWNER: owner = permissions & 7; break;
        case OWNING_GROUP: group = permissions & 7; break;
        case MASK: mask = permissions & 7, masked = true; break;
        case OTHERS: others = permissions & 7; break;
        default: break;
        }
    }
    return owner << 6 | (masked ? mask : group) << 3 | others;
}

// What open(..., 0666) gives a new file in the folder: 0666 less what its default access list
// withholds, or else less the umask. Reading the umask means setting it, which other threads
// would feel, so it is taken from /proc; unknown, the owner only.
unsigned newFileMode(const QString& folder) {
    if (const std::optional<unsigned> inherited = defaultAccessListMode(folder))
        return 0666 & *inherited;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const unsigned mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return 0666 & ~mask;
        }
    }
    return FileOps::FILE_MODE;
}

} // namespace

void OutputFile::write(const QString& chosen, const QByteArray& bytes, FileOps& ops, Permissions permissions) {
    const std::optional<QString> resolved = resolveTarget(chosen, ops);
    if (!resolved) {
        // Written through the link, in place, to the file it leads to (as a shell's ">" does).
        struct stat st;
        if (::stat(QFile::encodeName(chosen).constData(), &st) != 0)
            failWithErrno(chosen, errno);
        if (S_ISDIR(st.st_mode))
            failWithErrno(chosen, EISDIR);
        writeInPlace(chosen, chosen, bytes, ops, S_ISREG(st.st_mode));
        return;
    }
    const QString& path = *resolved;
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    const bool exists = ::stat(native.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            failWithErrno(chosen, EISDIR);
        writeInPlace(chosen, path, bytes, ops, false);
        return;
    }
    const auto writable = [&native] { return ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) == 0; };
    // The folder would let a read-only file be replaced, but its owner made it so to keep it.
    if (exists && !writable() && errno == EACCES)
        failWithErrno(chosen, EACCES);
    // A file replaced keeps its mode; a new one is private, or gets what the umask allows.
    unsigned mode = FileOps::FILE_MODE;
    if (exists)
        mode = unsigned(st.st_mode & 0777);
    else if (permissions == Permissions::USUAL)
        mode = newFileMode(FileOps::folderPart(path));
    FileOps::TempFile temp;
    try {
        temp = ops.createTemp(path, mode);
    } catch (const IoFailure&) {
        // No temporary file beside it (a folder the user cannot write to, say): a file that
        // may be written is written in place; the whole document is in memory already.
        if (!exists || !writable())
            throw;
        writeInPlace(chosen, path, bytes, ops, true);
        return;
    }
    if (exists && !takeOverAccess(temp.fd, native, st)) {
        // Another account's file, say, that the user may write to but not give away.
        discard(temp, ops);
        writeInPlace(chosen, path, bytes, ops, true);
        return;
    }
    SafeSave::replaceWith(temp, path, bytes, ops);
}
