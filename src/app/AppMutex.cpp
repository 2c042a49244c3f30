#include "AppMutex.h"

#include "model/Constants.h"
#include "model/FileOps.h"
#include "model/UserAppPreferences.h"
#include "utils/core/Failure.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

IoFailure ioFailure(const QString& what, const QString& path, int error) {
    return IoFailure(what + u' ' + path + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) + u')');
}

void closeIfOpen(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

AppMutex::AppMutex() : AppMutex(FileOps::system()) {}

AppMutex::AppMutex(FileOps& ops) : _fileOps(ops) {
    _directory = UserAppPreferences::getDirectory(Constants::PERSISTANCE_APPLICATION_ID);
    _lockFile = _directory + u'/' + LOCK_FILENAME;
}

AppMutex::~AppMutex() {
    // An object going away without release() (a refused second start) must not keep descriptors;
    // a held lock stays until the process ends.
    if (!_lock) {
        closeIfOpen(_channel);
        closeIfOpen(_directoryChannel);
    }
}

bool AppMutex::tryLock() {
    const QByteArray name = QFile::encodeName(LOCK_FILENAME);
    // Every step works from the one directory opened here.
    int directory = ::open(QFile::encodeName(_directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        const int error = errno;
        // Missing because it could not be made: why it could not is what the user can mend.
        int making = 0;
        if (error == ENOENT && !FileOps::makePrivatePath(_directory, &making))
            throw ioFailure(QStringLiteral("Cannot create"), _directory, making);
        directory = ::open(QFile::encodeName(_directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory < 0)
            throw ioFailure(QStringLiteral("Cannot open"), _directory, error == ENOENT ? errno : error);
    }
    // A holder releasing the lock deletes the file while still locking it; whoever locked that
    // old file meanwhile holds a lock on a name nobody sees, so check the file is still the one
    // at the name and try again when it is not.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Never through a symbolic link: it would create or lock a file somewhere else.
        int fd = ::openat(directory, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            ::close(directory);
            throw ioFailure(QStringLiteral("Cannot open"), _lockFile, error);
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)
            || (opened.st_uid != ::geteuid() && _fileOps.ownersAreLocalAt(fd))) {
            ::close(fd);
            ::close(directory);
            throw IoFailure(QStringLiteral("Not a lock file of this user: ") + _lockFile);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            ::close(directory);
            if (error == EWOULDBLOCK)
                return false;
            throw ioFailure(QStringLiteral("Cannot lock"), _lockFile, error);
        }
        struct stat named {};
        if (::fstatat(directory, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            _channel = fd;
            _directoryChannel = directory;
            _lock = true;
            return true;
        }
        closeIfOpen(fd);
    }
    ::close(directory);
    throw IoFailure(QStringLiteral("The lock file keeps changing: ") + _lockFile);
}

void AppMutex::release() {
    if (!_lock)
        return;
    // Delete while still holding the lock, so no second copy can lock the old file in between.
    ::unlinkat(_directoryChannel, QFile::encodeName(LOCK_FILENAME).constData(), 0);
    const int fd = _channel;
    _lock = false;
    _channel = -1;
    closeIfOpen(_directoryChannel);
    if (::flock(fd, LOCK_UN) != 0) {
        const int error = errno;
        ::close(fd);
        throw ioFailure(QStringLiteral("Cannot unlock"), _lockFile, error);
    }
    if (::close(fd) != 0)
        throw ioFailure(QStringLiteral("Cannot close"), _lockFile, errno);
}
