#include "OutputFile.h"

#include "FileOps.h"
#include "SafeSave.h"
#include "utils/core/Failure.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <deque>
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

// Writes the document into the open file and closes it. A regular file has its room taken
// first and is cut to the document's length after.
void writeOpen(const QString& chosen, int fd, const QByteArray& path, const QByteArray& bytes, FileOps& ops,
               bool regular) {
    FileOps::TempFile file{fd, QFile::decodeName(path), chosen};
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

// Writes straight into a file that is there already: a device or a pipe, which cannot be
// replaced, or a regular file that can be written but not replaced. Non-blocking open, so a
// pipe nobody reads fails at once instead of hanging the window. With `vetted`, only the very
// file checked before is written: one put in its place meanwhile is refused.
void writeInPlace(const QString& chosen, const QByteArray& path, const QByteArray& bytes, FileOps& ops, bool regular,
                  const struct stat* vetted) {
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (regular ? 0 : O_NONBLOCK) | (vetted ? O_NOFOLLOW : 0);
    const int fd = ::open(path.constData(), flags);
    if (fd < 0)
        failWithErrno(chosen, errno);
    struct stat opened;
    if (vetted && (::fstat(fd, &opened) != 0 || opened.st_dev != vetted->st_dev || opened.st_ino != vetted->st_ino)) {
        ::close(fd);
        throw IoFailure(chosen + QStringLiteral(" (Replaced by another file meanwhile)"));
    }
    writeOpen(chosen, fd, path, bytes, ops, regular);
}

// Makes a new file at a name that is no text (not UTF-8), so no temporary file can be named
// beside it: written at once, removed again when the write fails.
void createInPlace(const QString& chosen, const QByteArray& path, const QByteArray& bytes, FileOps& ops, unsigned mode) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode_t(mode));
    if (fd < 0)
        failWithErrno(chosen, errno);
    (void)::fchmod(fd, mode_t(mode));
    try {
        writeOpen(chosen, fd, path, bytes, ops, true);
    } catch (const Failure&) {
        ::unlink(path.constData());
        throw;
    }
}

constexpr long PROC_FILE_SYSTEM = 0x9FA0;

bool isOnProc(const QByteArray& folder) {
    struct statfs fs;
    return ::statfs(folder.constData(), &fs) == 0 && fs.f_type == PROC_FILE_SYSTEM;
}

QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The folder above one reached so far: an absolute one, or one relative to the working
// folder ("." followed by ".." steps up, then names of folders, no links).
QByteArray parentOf(const QByteArray& folder) {
    if (folder == "." || folder.endsWith("/..")) {
        // Above the root is the root: no endless climb.
        const QByteArray up = folder + "/..";
        struct stat reached, root;
        if (::stat(up.constData(), &reached) == 0 && ::stat("/", &root) == 0 && reached.st_dev == root.st_dev
            && reached.st_ino == root.st_ino)
            return "/";
        return up;
    }
    const qsizetype slash = folder.lastIndexOf('/');
    return slash <= 0 ? QByteArray(folder.startsWith('/') ? "/" : ".") : folder.first(slash);
}

// Whether an entry of that owner in the folder is refused: another account's, in a folder
// others can write to, unless that account owns the folder too (as the system judges links).
bool isRefusedIn(FileOps& ops, uid_t owner, const QByteArray& folder) {
    struct stat st;
    if (::stat(folder.constData(), &st) == 0 && st.st_uid == owner)
        return false;
    return ops.isAnotherAccountsIn(owner, folder);
}

// Where a chosen path leads.
struct Destination {
    QByteArray folder;        // the folder the file is in, with no link and no ".." left
    QByteArray name;          // its name there; the file may not be there yet
    QByteArray throughSystem; // instead, when only the system can follow a link: the path to write through
    QByteArray path() const { return joined(folder, name); }
};

// Follows the chosen path one name at a time, as the system does: each link is read and what
// it names is followed from the folder it lies in, so ".." after a linked folder goes where
// that link leads. A link that another account put in a folder others can write to, anywhere
// on the way, is refused, as the system refuses to follow such links (it may lead to any file
// of the user's). Links on /proc to a pipe or a file deleted since name no path: the system
// follows those.
Destination resolve(const QString& chosen, FileOps& ops) {
    const QByteArray given = QFile::encodeName(chosen);
    if (given.isEmpty())
        failWithErrno(chosen, ENOENT);
    if (given.endsWith('/'))
        failWithErrno(chosen, EISDIR);
    std::deque<QByteArray> rest;
    const auto putFirst = [&rest](const QByteArray& path) {
        // A link to "folder/" names a folder: "." after it asks for one.
        if (path.endsWith('/') && path.size() > 1)
            rest.push_front(".");
        const QList<QByteArray> names = path.split('/');
        for (auto name = names.crbegin(); name != names.crend(); ++name) {
            if (!name->isEmpty())
                rest.push_front(*name);
        }
    };
    putFirst(given);
    // Relative to the working folder as long as the path is: it may lie where the user cannot
    // name it (a folder above it that cannot be searched, one deleted since).
    QByteArray folder(given.startsWith('/') ? "/" : ".");
    const auto remaining = [&rest](QByteArray path) {
        for (const QByteArray& name : rest)
            path = joined(path, name);
        return path;
    };
    int links = 0;
    while (!rest.empty()) {
        const QByteArray name = rest.front();
        rest.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            folder = parentOf(folder);
            continue;
        }
        const QByteArray candidate = joined(folder, name);
        struct stat st;
        if (::lstat(candidate.constData(), &st) != 0) {
            if (errno == ENOENT && rest.empty())
                return {folder, name, {}};
            failWithErrno(QFile::decodeName(remaining(candidate)), errno);
        }
        if (S_ISLNK(st.st_mode)) {
            if (isRefusedIn(ops, st.st_uid, folder))
                throw IoFailure(FileOps::foreignMessage(QFile::decodeName(candidate)));
            if (++links > MAX_LINKS)
                failWithErrno(chosen, ELOOP);
            QByteArray target(PATH_MAX + 1, Qt::Uninitialized);
            const ssize_t n = ::readlink(candidate.constData(), target.data(), target.size());
            if (n < 0)
                failWithErrno(QFile::decodeName(candidate), errno);
            target.truncate(n);
            // /proc's links to what a process has open name a path only while that is still
            // there (not a pipe, nor a file deleted since): otherwise the system follows them.
            if (isOnProc(folder)) {
                struct stat there;
                const bool aPath =
                    target.startsWith('/') ? ::lstat(target.constData(), &there) == 0 : !target.contains(':');
                if (!aPath)
                    return {{}, {}, remaining(candidate)};
            }
            if (target.startsWith('/'))
                folder = "/";
            putFirst(target);
            continue;
        }
        if (rest.empty())
            return {folder, name, {}};
        if (!S_ISDIR(st.st_mode))
            failWithErrno(QFile::decodeName(remaining(candidate)), ENOTDIR);
        folder = candidate;
    }
    // Only "." and ".." at the end: a folder.
    failWithErrno(chosen, EISDIR);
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
std::optional<unsigned> defaultAccessListMode(const QByteArray& folder) {
    const std::optional<QByteArray> acl = FileOps::accessListOf(folder, FileOps::DEFAULT_ACCESS_LIST);
    if (!acl || acl->isEmpty())
        return std::nullopt;
    using Entry = FileOps::AccessEntry;
    unsigned owner = 0, group = 0, mask = 0, others = 0;
    bool masked = false;
    for (const Entry& entry : FileOps::entriesOf(*acl)) {
        const unsigned permissions = entry.permissions & 7;
        switch (entry.tag) {
        case Entry::OWNER: owner = permissions; break;
        case Entry::OWNING_GROUP: group = permissions; break;
        case Entry::MASK: mask = permissions, masked = true; break;
        case Entry::OTHERS: others = permissions; break;
        default: break;
        }
    }
    return owner << 6 | (masked ? mask : group) << 3 | others;
}

// What open(..., 0666) gives a new file in the folder: 0666 less what its default access list
// withholds, or else less the umask. Reading the umask means setting it, which other threads
// would feel, so it is taken from /proc; unknown, the owner only.
unsigned newFileMode(const QByteArray& folder) {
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
    const Destination to = resolve(chosen, ops);
    if (!to.throughSystem.isEmpty()) {
        // Written through the link, in place, to what it leads to (as a shell's ">" does).
        struct stat st;
        if (::stat(to.throughSystem.constData(), &st) != 0)
            failWithErrno(chosen, errno);
        if (S_ISDIR(st.st_mode))
            failWithErrno(chosen, EISDIR);
        writeInPlace(chosen, to.throughSystem, bytes, ops, S_ISREG(st.st_mode), nullptr);
        return;
    }
    const QByteArray native = to.path();
    struct stat st;
    const bool exists = ::lstat(native.constData(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode))
        throw IoFailure(chosen + QStringLiteral(" (Replaced by another file meanwhile)"));
    // Not into another account's file in a folder others can write to: it may read the list.
    if (exists && isRefusedIn(ops, st.st_uid, to.folder))
        throw IoFailure(FileOps::foreignMessage(QFile::decodeName(native)));
    if (exists && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            failWithErrno(chosen, EISDIR);
        writeInPlace(chosen, native, bytes, ops, false, &st);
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
        mode = newFileMode(to.folder);
    const QString path = QFile::decodeName(native);
    if (QFile::encodeName(path) != native) {
        // A name that is no text: no temporary file can be named beside it.
        if (exists)
            writeInPlace(chosen, native, bytes, ops, true, &st);
        else
            createInPlace(chosen, native, bytes, ops, mode);
        return;
    }
    FileOps::TempFile temp;
    try {
        temp = ops.createTemp(path, mode);
    } catch (const IoFailure&) {
        // No temporary file beside it (a folder the user cannot write to, say): a file that
        // may be written is written in place; the whole document is in memory already.
        if (!exists || !writable())
            throw;
        writeInPlace(chosen, native, bytes, ops, true, &st);
        return;
    }
    if (exists && !takeOverAccess(temp.fd, native, st)) {
        // Another account's file, say, that the user may write to but not give away.
        discard(temp, ops);
        writeInPlace(chosen, native, bytes, ops, true, &st);
        return;
    }
    SafeSave::replaceWith(temp, path, bytes, ops);
}
