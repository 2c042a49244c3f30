#include "AppMutex.h"

#include "utils/core/Failure.h"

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

} // namespace

AppMutex::AppMutex() : AppMutex(temporaryDirectory() + u'/' + LOCK_FILENAME) {}

AppMutex::AppMutex(QString lockFile) : _lockFile(std::move(lockFile)) {}

AppMutex::~AppMutex() {
    // An object going away without release() (a refused second start) must not keep the descriptor.
    if (_channel >= 0 && !_lock)
        ::close(_channel);
}

QString AppMutex::temporaryDirectory() {
    const QString dir = qEnvironmentVariable("TMPDIR");
    return dir.isEmpty() ? QStringLiteral("/tmp") : dir;
}

bool AppMutex::tryLock() {
    const QByteArray path = _lockFile.toLocal8Bit();
    // A holder releasing the lock deletes the file while still locking it; whoever locked that
    // old file meanwhile holds a lock on a name nobody sees, so check the file is still the one
    // at the path and try again when it is not.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            throw ioFailure(QStringLiteral("Cannot open"), _lockFile, errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return false;
            throw ioFailure(QStringLiteral("Cannot lock"), _lockFile, error);
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            _channel = fd;
            _lock = true;
            return true;
        }
        ::close(fd);
    }
    throw IoFailure(QStringLiteral("The lock file keeps changing: ") + _lockFile);
}

void AppMutex::release() {
    if (!_lock)
        return;
    // Delete while still holding the lock, so no second copy can lock the old file in between.
    ::unlink(_lockFile.toLocal8Bit().constData());
    const int fd = _channel;
    _lock = false;
    _channel = -1;
    if (::flock(fd, LOCK_UN) != 0) {
        const int error = errno;
        ::close(fd);
        throw ioFailure(QStringLiteral("Cannot unlock"), _lockFile, error);
    }
    if (::close(fd) != 0)
        throw ioFailure(QStringLiteral("Cannot close"), _lockFile, errno);
}
