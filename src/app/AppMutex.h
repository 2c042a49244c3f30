#pragma once
// The single-instance lock: an exclusive lock on "veskallock.mtx", held while the program runs,
// one per user. It lives in the per-user directory, beside the list it guards: no other account
// can hold, hide or redirect it there, and every copy of the user's program finds it at the same
// place whatever its environment. A lock held by another process, or already by this one, is busy.
#include <QString>

class FileOps;

class AppMutex {
public:
    static inline const QString LOCK_FILENAME = QStringLiteral("veskallock.mtx");

    // Creates the per-user directory when missing; the lock file itself is not touched.
    AppMutex();
    // The same, with the file system seen through ops (which tells what kind it is).
    explicit AppMutex(FileOps& ops);
    ~AppMutex();
    AppMutex(const AppMutex&) = delete;
    AppMutex& operator=(const AppMutex&) = delete;

    // True when this object now holds the lock, false when it is busy; IoFailure when the file
    // cannot be opened or locked, also when the name is a symbolic link (never followed) or
    // anything but a regular file of this user (of any owner where the file system does not
    // record this machine's accounts: a home on NFS or sshfs).
    bool tryLock();
    // Deletes the lock file and lets go of the lock; IoFailure when unlocking or closing fails.
    void release();

    bool isHeld() const { return _lock; }
    const QString& lockFile() const { return _lockFile; }

private:
    FileOps& _fileOps;
    QString _directory;
    QString _lockFile;
    int _directoryChannel = -1;
    int _channel = -1;
    bool _lock = false;
};
