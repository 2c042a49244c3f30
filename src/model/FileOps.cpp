#include "FileOps.h"

#include "utils/core/Failure.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

[[noreturn]] void failWithErrno(const QString& path, int error) { throw IoFailure(FileOps::errnoMessage(path, error)); }

const QString TEMP_MARK = QStringLiteral(".tmp-");
constexpr int TEMP_SUFFIX_MAX = 10; // 48 random bits in base 36

// f_type of the file systems whose owners are not this machine's accounts.
constexpr long FOREIGN_OWNER_FILE_SYSTEMS[] = {
    0x65735546,         // FUSE: sshfs, exfat-fuse, ntfs-3g, gvfs
    0x6969,             // NFS
    0xFF534D42,         // CIFS
    0xFE534D42,         // SMB2
    0x517B,             // SMB
    0x01021997,         // 9p (shares of a virtual machine's host)
    0x6B414653,         // AFS
    0x5346414F,         // OpenAFS
    0x00C36400,         // Ceph
    0x4D44,             // FAT (msdos, vfat)
    0x2011BAB0,         // exFAT
    0x5346544E,         // NTFS
    0x7366746E,         // NTFS3
};

// The name a temporary file for fileName starts with: "." + the name + ".tmp-", the name cut
// (at a character boundary) so that the whole temporary name stays within NAME_MAX_BYTES.
QString tempStem(const QString& fileName) {
    const int room = FileOps::NAME_MAX_BYTES - 1 - int(TEMP_MARK.size()) - TEMP_SUFFIX_MAX;
    QString name = fileName;
    while (QFile::encodeName(name).size() > room) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return u'.' + name + TEMP_MARK;
}

[[noreturn]] void failAsForeign(const QString& path) { throw IoFailure(FileOps::foreignMessage(path)); }

// Calls lookup(buffer, size) with a growing buffer until it no longer asks for more room.
template <class Lookup>
bool lookUp(std::vector<char>& buffer, Lookup lookup) {
    buffer.resize(4096);
    for (;;) {
        const int rc = lookup(buffer.data(), buffer.size());
        if (rc != ERANGE)
            return rc == 0;
        if (buffer.size() >= (std::size_t(1) << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

// Hands out the machine's accounts one by one; the account database is read by one thread at
// a time, as its enumeration is the process's.
bool anotherAccountHasPrimaryGroupOnThisMachine(gid_t gid, uid_t uid) {
    static std::mutex enumerating;
    const std::lock_guard lock(enumerating);
    ::setpwent();
    std::vector<char> buffer(4096);
    struct passwd entry;
    const bool found = FileOps::anotherAccountHasPrimaryGroup(gid, uid, [&]() -> const passwd* {
        for (;;) {
            struct passwd* next = nullptr;
            const int rc = ::getpwent_r(&entry, buffer.data(), buffer.size(), &next);
            if (rc == ERANGE && buffer.size() < (std::size_t(1) << 20)) {
                buffer.resize(buffer.size() * 2);
                continue;
            }
            return rc == 0 ? next : nullptr;
        }
    });
    ::endpwent();
    return found;
}

// A group of the account's alone: its own primary group, named after it, listing no one else,
// and no other account's primary group.
bool isPrivateGroupOf(gid_t gid, uid_t uid) {
    std::vector<char> userBuffer;
    struct passwd user;
    struct passwd* userFound = nullptr;
    if (!lookUp(userBuffer, [&](char* b, std::size_t n) { return ::getpwuid_r(uid, &user, b, n, &userFound); })
        || !userFound || user.pw_gid != gid)
        return false;
    std::vector<char> groupBuffer;
    struct group group;
    struct group* groupFound = nullptr;
    if (!lookUp(groupBuffer, [&](char* b, std::size_t n) { return ::getgrgid_r(gid, &group, b, n, &groupFound); })
        || !groupFound || std::strcmp(group.gr_name, user.pw_name) != 0)
        return false;
    for (char** member = group.gr_mem; member && *member; ++member) {
        if (std::strcmp(*member, user.pw_name) != 0)
            return false;
    }
    return !anotherAccountHasPrimaryGroupOnThisMachine(gid, uid);
}

[[noreturn]] void failAsTooLarge(const QString& path) {
    throw IoFailure(QStringLiteral("%1 (File too large to read)").arg(path));
}

// Reads the open regular file whole; the descriptor is closed in every case.
QByteArray readOpenFile(int fd, const QString& path, qint64 size) {
    QByteArray out;
    try {
        if (size > FileOps::MAX_READ_SIZE)
            failAsTooLarge(path);
        if (size > 0)
            out.reserve(qsizetype(size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                failWithErrno(path, errno);
            }
            // It may have grown since it was measured.
            if (out.size() + n > FileOps::MAX_READ_SIZE)
                failAsTooLarge(path);
            out.append(buffer, n);
        }
    } catch (const std::bad_alloc&) {
        ::close(fd);
        failAsTooLarge(path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return out;
}

} // namespace

FileOps::TempFile FileOps::createTemp(const QString& nearPath, unsigned mode) {
    // The folder as written: tidying its text would lead elsewhere after a linked folder.
    const QString folder = folderPart(nearPath);
    const QString stem = folder + tempStem(nearPath.sliced(folder.size()));
    for (int attempt = 0;; ++attempt) {
        const QString path = stem + QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFF, 36);
        const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
        if (fd >= 0) {
            // Exactly the mode whatever the umask, before the file takes the target's place. A
            // file system that keeps modes of its own (FAT, a share mounted through gvfs) may
            // refuse: open() already gave at most the mode, and the save must not fail over it.
            (void)changeMode(fd, mode);
            return {fd, path, nearPath};
        }
        if (errno != EEXIST || attempt >= 100)
            failWithErrno(nearPath, errno);
    }
}

int FileOps::changeMode(int fd, unsigned mode) { return ::fchmod(fd, mode_t(mode)) == 0 ? 0 : errno; }

void FileOps::write(const TempFile& file, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(file.fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWithErrno(file.shownPath(), errno);
        }
        data += n;
        left -= n;
    }
}

void FileOps::sync(const TempFile& file) {
    if (::fsync(file.fd) != 0)
        failWithErrno(file.shownPath(), errno);
}

void FileOps::close(TempFile& file) {
    const int fd = file.fd;
    file.fd = -1;
    // Linux releases the descriptor even when close reports an error; never retry it.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        failWithErrno(file.shownPath(), errno);
}

QString FileOps::errnoMessage(const QString& path, int error) {
    return QStringLiteral("%1 (%2)").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

QByteArray FileOps::readAll(const QString& path) { return readRegularFile(path); }

QByteArray FileOps::readRegularFile(const QString& path) { return system().readRegular(path, false); }

QString FileOps::folderPart(const QString& path) { return path.first(path.lastIndexOf(u'/') + 1); }

QByteArray FileOps::folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : path.first(slash + 1);
}

QString FileOps::foreignMessage(const QString& path) {
    return QStringLiteral("%1 (Belongs to another account, in a folder that other accounts can write to)").arg(path);
}

bool FileOps::recordsLocalOwners(long fileSystemType) {
    for (const long type : FOREIGN_OWNER_FILE_SYSTEMS) {
        // f_type is signed on some platforms: compare the low 32 bits.
        if ((unsigned long)(fileSystemType) % (1ul << 32) == (unsigned long)(type))
            return false;
    }
    return true;
}

std::optional<long> FileOps::fileSystemType(int fd) {
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0)
        return std::nullopt;
    return long(fs.f_type);
}

bool FileOps::ownersAreLocalAt(int fd) {
    // Unknown: the owners count, as on any local disk.
    const std::optional<long> type = fileSystemType(fd);
    return !type || recordsLocalOwners(*type);
}

bool FileOps::isOtherAccount(unsigned uid) { return uid != userId() && uid != 0; }

bool FileOps::ownersMatterIn(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false; // nothing in it can be read either
    const bool local = ownersAreLocalAt(fd);
    ::close(fd);
    return local && othersCanWriteTo(folder);
}

bool FileOps::isAnotherAccountsIn(unsigned owner, const QByteArray& folder) {
    return isOtherAccount(owner) && ownersMatterIn(folder);
}

QByteArray FileOps::readStoredFile(const QString& path) {
    if (!ownersMatterIn(folderOf(native(path))))
        return readRegular(path, false);
    struct stat st;
    if (::lstat(native(path).constData(), &st) == 0 && isOtherAccount(st.st_uid))
        failAsForeign(path);
    // The file a link leads to is checked on the descriptor that is read, so nothing swapped
    // in after the check is read either.
    return readRegular(path, true);
}

bool FileOps::isForeign(const QString& path) {
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 && isAnotherAccountsIn(st.st_uid, folderOf(native(path)));
}

QByteArray FileOps::readRegular(const QString& path, bool ownerChecked) {
    // Non-blocking, so opening a FIFO without a writer returns at once; fstat then refuses
    // anything that is not a plain file before a read could wait for ever.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        failWithErrno(path, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        failWithErrno(path, error);
    }
    if (ownerChecked && isOtherAccount(st.st_uid) && ownersAreLocalAt(fd)) {
        ::close(fd);
        failAsForeign(path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            failWithErrno(path, EISDIR);
        throw IoFailure(QStringLiteral("%1 (Not a regular file)").arg(path));
    }
    return readOpenFile(fd, path, st.st_size);
}

bool FileOps::othersCanWriteTo(const QByteArray& folder) {
    struct stat st;
    if (::stat(folder.constData(), &st) != 0)
        return false; // nothing in it can be read either
    if (isOtherAccount(st.st_uid))
        return true;
    if (st.st_mode & S_IWOTH)
        return true;
    if ((st.st_mode & S_IWGRP) && !isPrivateGroupOf(st.st_gid, uid_t(userId())))
        return true;
    // An access list may let further accounts and groups write.
    return accessListLetsOthersWrite(accessListOf(folder).value_or(QByteArray()), userId(),
                                     [](unsigned gid, unsigned uid) { return isPrivateGroupOf(gid, uid); });
}

std::optional<QByteArray> FileOps::accessListOf(const QByteArray& path, const char* attribute) {
    QByteArray acl(1024, Qt::Uninitialized);
    ssize_t n = ::getxattr(path.constData(), attribute, acl.data(), acl.size());
    if (n < 0 && errno == ERANGE) {
        n = ::getxattr(path.constData(), attribute, nullptr, 0);
        if (n > 0) {
            acl.resize(n);
            n = ::getxattr(path.constData(), attribute, acl.data(), acl.size());
        }
    }
    if (n < 0)
        return errno == ENODATA || errno == ENOTSUP ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    acl.resize(n);
    return acl;
}

bool FileOps::anotherAccountHasPrimaryGroup(unsigned gid, unsigned uid, const std::function<const passwd*()>& next) {
    while (const passwd* account = next()) {
        if (account->pw_gid == gid && account->pw_uid != uid)
            return true;
    }
    return false;
}

std::vector<FileOps::AccessEntry> FileOps::entriesOf(const QByteArray& acl) {
    constexpr qsizetype HEADER = 4, ENTRY = 8;
    std::vector<AccessEntry> entries;
    for (qsizetype at = HEADER; at + ENTRY <= acl.size(); at += ENTRY) {
        AccessEntry entry{};
        std::memcpy(&entry.tag, acl.constData() + at, 2);
        std::memcpy(&entry.permissions, acl.constData() + at + 2, 2);
        std::memcpy(&entry.id, acl.constData() + at + 4, 4);
        entries.push_back(entry);
    }
    return entries;
}

bool FileOps::accessListLetsOthersWrite(const QByteArray& acl, unsigned uid,
                                        const std::function<bool(unsigned gid, unsigned uid)>& isPrivateGroup) {
    constexpr quint16 WRITE = 0x02;
    bool maskLetsWrite = true;
    bool namedWriter = false;
    for (const AccessEntry& entry : entriesOf(acl)) {
        const bool writes = entry.permissions & WRITE;
        if (entry.tag == AccessEntry::MASK)
            maskLetsWrite = writes;
        else if (writes
                 && ((entry.tag == AccessEntry::USER && entry.id != uid && entry.id != 0)
                     || (entry.tag == AccessEntry::GROUP && !isPrivateGroup(entry.id, uid))))
            namedWriter = true;
    }
    return namedWriter && maskLetsWrite;
}

unsigned FileOps::userId() { return unsigned(::geteuid()); }

void FileOps::rename(const QString& from, const QString& to) {
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        failWithErrno(to, errno);
}

void FileOps::remove(const QString& path) {
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT)
        failWithErrno(path, errno);
}

bool FileOps::exists(const QString& path) {
    struct stat st;
    return ::stat(native(path).constData(), &st) == 0;
}

void FileOps::syncDirectory(const QString& directory) {
    const int fd = ::open(native(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failWithErrno(directory, errno);
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        failWithErrno(directory, error);
}

bool FileOps::makePrivatePath(const QString& folder, int* error) {
    if (error)
        *error = ENOENT;
    if (folder.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The missing tail of the path, made from the outermost folder inwards.
    QStringList missing;
    QString at = absolute;
    while (!at.isEmpty() && !QFileInfo(at).exists()) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString& dir : missing) {
        if (::mkdir(native(dir).constData(), FOLDER_MODE) != 0 && errno != EEXIST) {
            if (error)
                *error = errno;
            return false;
        }
    }
    struct stat st;
    if (::stat(native(absolute).constData(), &st) != 0) {
        if (error)
            *error = errno;
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (error)
            *error = ENOTDIR;
        return false;
    }
    if (error)
        *error = 0;
    return true;
}

bool FileOps::isTempNameFor(const QString& tempName, const QString& fileName) {
    const QString stem = tempStem(fileName);
    const qsizetype prefix = stem.size();
    if (tempName.size() <= prefix || tempName.size() > prefix + TEMP_SUFFIX_MAX || !tempName.startsWith(stem))
        return false;
    for (qsizetype i = prefix; i < tempName.size(); ++i) {
        const char16_t c = tempName[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

FileOps& FileOps::system() {
    // Never destroyed: the shutdown hook saves through it, possibly from an exit() that runs
    // after static objects are gone.
    static FileOps* ops = new FileOps();
    return *ops;
}
