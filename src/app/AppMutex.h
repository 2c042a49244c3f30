#pragma once
// The single-instance lock: an exclusive lock on "veskallock.mtx", held while the program runs,
// one per user. It lives where only this user can write, so no other account can hold, hide or
// redirect it. A lock held by another process, or already by this one, is busy.
#include <QString>

class AppMutex {
public:
    static inline const QString LOCK_FILENAME = QStringLiteral("veskallock.mtx");

    // Picks the place: $XDG_RUNTIME_DIR when it is a private directory of this user (absolute,
    // owned by the effective user, writable by nobody else), else the per-user directory, which
    // this creates when missing. The lock file itself is not touched.
    AppMutex();
    ~AppMutex();
    AppMutex(const AppMutex&) = delete;
    AppMutex& operator=(const AppMutex&) = delete;

    // True when this object now holds the lock, false when it is busy; IoFailure when the file
    // cannot be opened or locked, also when the name is a symbolic link (never followed) or
    // anything but a regular file of this user.
    bool tryLock();
    // Deletes the lock file and lets go of the lock; IoFailure when unlocking or closing fails.
    void release();

    bool isHeld() const { return _lock; }
    const QString& lockFile() const { return _lockFile; }

private:
    QString _directory;
    QString _lockFile;
    bool _privateDirectory = false; // checked again when the directory is opened
    int _directoryChannel = -1;
    int _channel = -1;
    bool _lock = false;
};
