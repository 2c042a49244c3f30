/*
 * Implements the shared test helpers: waits that keep Qt events running, guards that change an
 * environment variable, the umask or the file-size limit and put back the previous value on
 * destruction, file reading and writing, a raw ACL builder and a FIFO unblocker. Each guard
 * captures the old state in its constructor, so it must outlive the code that relies on the
 * change. TempHome is built from two EnvGuards over its own temporary directory.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace testsupport {

bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline) {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        // The predicate is checked once more after the deadline, so a condition that became true
        // during the last pause still counts.
        if (timer.elapsed() > deadline.count())
            return pred();
        // Events are handled for up to 5 ms and then the thread sleeps 1 ms, so queued calls and
        // timers progress while waiting.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

EnvGuard::EnvGuard(const char* name, std::optional<QByteArray> value) : _name(name) {
    // Whether the variable was set at all is kept apart from its value, so the destructor unsets
    // one that was absent instead of leaving it set empty.
    if (qEnvironmentVariableIsSet(name))
        _old = qgetenv(name);
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

EnvGuard::~EnvGuard() {
    if (_old)
        qputenv(_name.constData(), *_old);
    else
        qunsetenv(_name.constData());
}

TempHome::TempHome()
    : _home("HOME", _dir.path().toUtf8()), _tmp("TMPDIR", (_dir.path() + "/tmp").toUtf8()) {
    QDir(_dir.path()).mkpath("tmp");
}

QString TempHome::userDir() const { return _dir.path() + "/.orbinet/veskal"; }

qint64 heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    // Bytes in allocated heap chunks plus bytes in blocks mapped separately by glibc.
    return qint64(info.uordblks + info.hblkhd);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

UmaskGuard::UmaskGuard(unsigned mask) : _old(::umask(mode_t(mask))) {}

UmaskGuard::~UmaskGuard() { ::umask(mode_t(_old)); }

QByteArray accessList(const std::vector<AclEntry>& entries, quint16 mask) {
    QByteArray acl;
    // Values are appended as raw bytes in host byte order, each at its own size.
    const auto put = [&acl](auto value) { acl.append(reinterpret_cast<const char*>(&value), sizeof value); };
    const auto entry = [&](quint16 tag, quint16 permissions, quint32 id) {
        put(tag);
        put(permissions);
        put(id);
    };
    // Used for entries that name no particular user or group.
    constexpr quint32 NO_ID = 0xFFFFFFFF;
    put(quint32(2)); // version
    entry(0x01, 7, NO_ID); // owner
    // Named users, then named groups, each by id, as the kernel wants them.
    std::vector<AclEntry> sorted = entries;
    std::sort(sorted.begin(), sorted.end(),
              [](const AclEntry& a, const AclEntry& b) { return std::tie(a.tag, a.id) < std::tie(b.tag, b.id); });
    for (const AclEntry& e : sorted) {
        if (e.tag == AclEntry::USER)
            entry(e.tag, e.permissions, e.id);
    }
    entry(0x04, 0, NO_ID); // owning group
    for (const AclEntry& e : sorted) {
        if (e.tag == AclEntry::GROUP)
            entry(e.tag, e.permissions, e.id);
    }
    entry(0x10, mask, NO_ID);
    entry(0x20, 0, NO_ID); // others
    return acl;
}

// SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the process;
// the previous handler is kept for the destructor.
FileSizeLimit::FileSizeLimit(unsigned long bytes) : _oldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    _old = limit.rlim_cur;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = _old;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, _oldHandler);
}

int fileMode(const QString& path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // lstat reports the path itself, so a symlink gives its own mode rather than its target's.
    return int(st.st_mode & 07777);
}

bool finishesBesideFifo(const QString& fifo, const std::function<void()>& body, std::chrono::milliseconds deadline) {
    std::atomic<bool> done{false};
    std::thread runner([&] {
        body();
        done = true;
    });
    // done is atomic because the runner thread sets it while this thread polls it.
    const bool inTime = waitUntil([&] { return done.load(); }, deadline);
    while (!done) {
        // A writer that comes and goes ends a blocked read with end of file.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        QThread::msleep(10);
    }
    // body and done are captured by reference, so the thread must be joined before they go out of
    // scope.
    runner.join();
    return inTime;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(bytes);
}

} // namespace testsupport
