#pragma once
// Small helpers shared by the tests: deadline waits, temporary directories, environment guards.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

// Waits until pred() holds, processing Qt events meanwhile; false when the deadline passes.
bool waitUntil(const std::function<bool()>& pred,
               std::chrono::milliseconds deadline = std::chrono::milliseconds(5000));

// Sets an environment variable for the lifetime of the guard (unset when value is empty optional).
class EnvGuard {
public:
    EnvGuard(const char* name, std::optional<QByteArray> value);
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    QByteArray _name;
    std::optional<QByteArray> _old;
};

// A fresh temporary directory used as HOME (and TMPDIR) for one test.
class TempHome {
public:
    TempHome();
    QString path() const { return _dir.path(); }
    QString file(const QString& relative) const { return _dir.filePath(relative); }
    // The per-user directory the program uses under this home.
    QString userDir() const;

private:
    QTemporaryDir _dir;
    EnvGuard _home;
    EnvGuard _tmp;
};

// Sets the process's umask for the lifetime of the guard.
class UmaskGuard {
public:
    explicit UmaskGuard(unsigned mask);
    ~UmaskGuard();
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

private:
    unsigned _old;
};

// Files may grow no larger than `bytes` while this lives: a write past it fails as on a full
// disk (EFBIG), for root as well, whom folder permissions would not stop.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long _old;
    void (*_oldHandler)(int);
};

// An entry of an access list beyond the owner, group and others.
struct AclEntry {
    enum Tag : quint16 { USER = 0x02, GROUP = 0x08 };
    Tag tag;
    quint16 permissions; // 4 read, 2 write, 1 execute
    quint32 id;
};
// A raw access list (the kernel's form for system.posix_acl_access): the owner rwx, the
// entries, the owning group and others nothing, and the mask.
QByteArray accessList(const std::vector<AclEntry>& entries, quint16 mask);

QByteArray readFile(const QString& path);
// The heap in use, as the C library counts it; 0 where a sanitizer's allocator serves malloc.
qint64 heapInUse();
// File mode bits (07777) of the path itself, or -1 when it cannot be read.
int fileMode(const QString& path);

// Runs `body` on a thread of its own while `fifo` is a FIFO nobody writes to. Should body
// still be running after `deadline` (blocked reading the FIFO), a writer opens and closes the
// FIFO so the read ends and the test can report instead of hanging. True when body finished
// within the deadline.
bool finishesBesideFifo(const QString& fifo, const std::function<void()>& body,
                        std::chrono::milliseconds deadline = std::chrono::milliseconds(2000));
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace testsupport
