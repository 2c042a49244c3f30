#include "FileOps.h"

#include "utils/core/Failure.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

[[noreturn]] void failWithErrno(const QString& path, int error) {
    throw IoFailure(QStringLiteral("%1 (%2)").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

FileOps::TempFile FileOps::createTemp(const QString& nearPath) {
    const QFileInfo info(nearPath);
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp-");
    // Named by hand rather than with mkstemp so the file gets the usual 0666 & ~umask mode.
    for (int attempt = 0;; ++attempt) {
        const QString path = stem + QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFF, 36);
        const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {fd, path};
        if (errno != EEXIST || attempt >= 100)
            failWithErrno(path, errno);
    }
}

void FileOps::write(const TempFile& file, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(file.fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWithErrno(file.path, errno);
        }
        data += n;
        left -= n;
    }
}

void FileOps::sync(const TempFile& file) {
    if (::fsync(file.fd) != 0)
        failWithErrno(file.path, errno);
}

void FileOps::close(TempFile& file) {
    const int fd = file.fd;
    file.fd = -1;
    // Linux releases the descriptor even when close reports an error; never retry it.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        failWithErrno(file.path, errno);
}

QByteArray FileOps::readAll(const QString& path) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        failWithErrno(path, errno);
    QByteArray out;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            failWithErrno(path, error);
        }
        out.append(buffer, n);
    }
    ::close(fd);
    return out;
}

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

FileOps& FileOps::system() {
    // Never destroyed: the shutdown hook saves through it, possibly from an exit() that runs
    // after static objects are gone.
    static FileOps* ops = new FileOps();
    return *ops;
}
