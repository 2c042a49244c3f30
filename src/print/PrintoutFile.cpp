#include "PrintoutFile.h"

#include "model/FileOps.h"
#include "model/SafeSave.h"
#include "utils/core/Failure.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int MAX_LINKS = 40; // as many as the kernel follows

[[noreturn]] void failWithErrno(const QString& path, int error) {
    throw IoFailure(QStringLiteral("%1 (%2)").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// Writes straight into a device or pipe that is there already. Non-blocking open, so a pipe
// nobody reads fails at once instead of hanging the window.
void writeInPlace(const QString& chosen, const QString& path, const QByteArray& bytes, FileOps& ops) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        failWithErrno(chosen, errno);
    FileOps::TempFile file{fd, path, chosen};
    try {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            failWithErrno(chosen, errno);
        ops.write(file, bytes);
    } catch (const Failure&) {
        try {
            ops.close(file);
        } catch (const Failure&) {
        }
        throw;
    }
    ops.close(file);
}

// The file a path stands for once its links are followed; still a link only in a loop.
QFileInfo followLinks(const QString& path) {
    QFileInfo info(path);
    for (int i = 0; i < MAX_LINKS && info.isSymLink(); ++i)
        info.setFile(info.symLinkTarget());
    return info;
}

} // namespace

void PrintoutFile::write(const QString& chosen, const QByteArray& bytes, FileOps& ops) {
    const QFileInfo target = followLinks(chosen);
    if (target.isSymLink())
        failWithErrno(chosen, ELOOP);
    const QString path = target.filePath();
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            failWithErrno(chosen, EISDIR);
        writeInPlace(chosen, path, bytes, ops);
        return;
    }
    SafeSave::writeFile(path, bytes, ops);
}
