#pragma once
// The single-instance lock: an exclusive lock on "veskallock.mtx" in the temporary directory,
// held while the program runs. A lock held by another process, or already by this one, is busy.
#include <QString>

class AppMutex {
public:
    static inline const QString LOCK_FILENAME = QStringLiteral("veskallock.mtx");

    AppMutex();
    explicit AppMutex(QString lockFile);
    ~AppMutex();
    AppMutex(const AppMutex&) = delete;
    AppMutex& operator=(const AppMutex&) = delete;

    // True when this object now holds the lock, false when it is busy; IoFailure when the file
    // cannot be opened or locked.
    bool tryLock();
    // Deletes the lock file and lets go of the lock; IoFailure when unlocking or closing fails.
    void release();

    bool isHeld() const { return _lock; }
    const QString& lockFile() const { return _lockFile; }

    // $TMPDIR when set and not empty, else /tmp.
    static QString temporaryDirectory();

private:
    QString _lockFile;
    int _channel = -1;
    bool _lock = false;
};
