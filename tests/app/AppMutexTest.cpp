#include "app/AppMutex.h"
#include "utils/core/Failure.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether another process can take the lock right now.
bool otherProcessCanLock(const QString& path) {
    return QProcess::execute("flock", {"-n", path, "true"}) == 0;
}

// Another process that holds an exclusive lock on the file until its input is closed.
class LockHolder {
public:
    explicit LockHolder(const QString& path) {
        _process.start("flock", {"-n", path, "sh", "-c", "echo held; exec cat"});
        _held = testsupport::waitUntil([this] { return _process.readAllStandardOutput().contains("held"); });
    }
    ~LockHolder() { let(); }
    bool held() const { return _held; }
    void let() {
        _process.closeWriteChannel();
        _process.waitForFinished();
    }

private:
    QProcess _process;
    bool _held = false;
};

void makeDirectory(const QString& path, mode_t mode) {
    ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), mode), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); // past the umask
}

} // namespace

TEST(AppMutex, LockLivesInTheRuntimeDirectoryOnlyWhenItIsPrivate) {
    testsupport::TempHome home;
    const QString own = home.userDir() + "/veskallock.mtx";
    struct Case {
        const char* what;
        std::function<std::optional<QByteArray>()> runtime; // prepares the place, gives the value
        bool used;
    };
    const std::vector<Case> cases = {
        {"private", [&] { return home.runtimeDir().toUtf8(); }, true},
        {"unset", [] { return std::nullopt; }, false},
        {"empty", [] { return QByteArray(); }, false},
        {"relative", [&] {
             QDir::setCurrent(home.path());
             return QByteArray(".run");
         }, false},
        {"missing", [&] { return home.file("absent").toUtf8(); }, false},
        {"a file", [&] {
             testsupport::writeFile(home.file("plain"), "x");
             return home.file("plain").toUtf8();
         }, false},
        {"world-writable", [&] {
             makeDirectory(home.file("world"), 0777);
             return home.file("world").toUtf8();
         }, false},
        {"shared like /tmp", [&] {
             makeDirectory(home.file("sticky"), 01777);
             return home.file("sticky").toUtf8();
         }, false},
        {"group-writable", [&] {
             makeDirectory(home.file("group"), 0770);
             return home.file("group").toUtf8();
         }, false},
        {"another user's", [&] {
             makeDirectory(home.file("foreign"), 0700);
             // Only root can give a directory away; anyone else finds such directories around.
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown(QFile::encodeName(home.file("foreign")).constData(), 65534, 65534), 0);
             }
             return ::geteuid() == 0 ? home.file("foreign").toUtf8() : QByteArray("/");
         }, false},
    };
    const QString workingDirectory = QDir::currentPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::EnvGuard runtime("XDG_RUNTIME_DIR", c.runtime());
        const QString expected = c.used ? qEnvironmentVariable("XDG_RUNTIME_DIR") + "/veskallock.mtx" : own;
        AppMutex mutex;
        EXPECT_EQ(mutex.lockFile(), expected);
        ASSERT_TRUE(mutex.tryLock());
        EXPECT_TRUE(QFileInfo::exists(expected));
        mutex.release();
    }
    QDir::setCurrent(workingDirectory);
}

TEST(AppMutex, WhatIsPlantedAtTheLockNameIsNeitherFollowedNorTouched) {
    testsupport::TempHome home;
    const QString lock = home.runtimeDir() + "/veskallock.mtx";
    const QString target = home.file("target");
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    std::vector<Case> cases = {
        {"dangling symbolic link", [&] { QFile::link(target, lock); }},
        {"link to a file", [&] {
             testsupport::writeFile(target, "precious");
             QFile::link(target, lock);
         }},
        {"directory", [&] { QDir().mkpath(lock); }},
        {"named pipe", [&] { ::mkfifo(QFile::encodeName(lock).constData(), 0600); }},
    };
    if (::geteuid() == 0) // only root can give a file away
        cases.push_back({"another user's file", [&] {
                             testsupport::writeFile(lock, "");
                             EXPECT_EQ(::chown(QFile::encodeName(lock).constData(), 65534, 65534), 0);
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        const bool hadTarget = QFileInfo::exists(target);
        AppMutex mutex;
        ASSERT_EQ(mutex.lockFile(), lock);
        EXPECT_THROW(mutex.tryLock(), IoFailure);
        EXPECT_FALSE(mutex.isHeld());
        mutex.release(); // nothing held: nothing happens
        EXPECT_EQ(QFileInfo::exists(target), hadTarget);
        if (hadTarget) {
            EXPECT_EQ(testsupport::readFile(target), "precious");
        }
        EXPECT_TRUE(QFileInfo(lock).isSymLink() || QFileInfo::exists(lock)) << "the planted entry stays";
        QFile::remove(lock);
        QDir(lock).removeRecursively();
        QFile::remove(target);
    }
}

TEST(AppMutex, LockOfAnotherProcessBlocksOnlyAtTheSamePlace) {
#if defined(__SANITIZE_THREAD__)
    // Starting a process from a ThreadSanitizer build upsets its bookkeeping for the rest of the run.
    GTEST_SKIP() << "starts another process";
#endif
    testsupport::TempHome home;
    {
        // The name in the shared temporary directory, as another account's copy might hold it.
        LockHolder other(home.path() + "/tmp/veskallock.mtx");
        ASSERT_TRUE(other.held());
        AppMutex mine;
        EXPECT_TRUE(mine.tryLock());
        mine.release();
    }
    AppMutex mutex;
    LockHolder holder(mutex.lockFile());
    ASSERT_TRUE(holder.held());
    EXPECT_FALSE(mutex.tryLock());
    EXPECT_TRUE(QFileInfo::exists(mutex.lockFile())) << "the holder's file stays";
    holder.let();
    EXPECT_TRUE(mutex.tryLock());
    mutex.release();
}

TEST(AppMutex, SecondHolderIsRefusedInAnyProcess) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "starts another process";
#endif
    testsupport::TempHome home;
    AppMutex a;
    ASSERT_TRUE(a.tryLock());
    EXPECT_FALSE(otherProcessCanLock(a.lockFile()));
    {
        AppMutex b; // the same process counts as busy too
        EXPECT_FALSE(b.tryLock());
    }
    // b closing its descriptor did not drop a's lock.
    EXPECT_FALSE(otherProcessCanLock(a.lockFile()));
    EXPECT_TRUE(QFileInfo::exists(a.lockFile()));
    a.release();
    EXPECT_FALSE(QFileInfo::exists(a.lockFile()));
    AppMutex c;
    EXPECT_TRUE(c.tryLock());
    c.release();
}

TEST(AppMutex, StaleFileDoesNotBlock) {
    testsupport::TempHome home;
    testsupport::writeFile(home.runtimeDir() + "/veskallock.mtx", "left by a killed run");
    AppMutex a;
    EXPECT_TRUE(a.tryLock());
    a.release();
}

TEST(AppMutex, UnusablePlaceIsAnIoFailure) {
    testsupport::TempHome home;
    {
        // No runtime directory, and a file where the per-user directory should be.
        testsupport::EnvGuard runtime("XDG_RUNTIME_DIR", std::nullopt);
        testsupport::writeFile(home.userDir(), "x");
        AppMutex a;
        EXPECT_THROW(a.tryLock(), IoFailure);
        EXPECT_FALSE(a.isHeld());
        QFile::remove(home.userDir());
    }
    // A runtime directory opened to others after it was chosen is not trusted either.
    AppMutex b;
    ASSERT_EQ(b.lockFile(), home.runtimeDir() + "/veskallock.mtx");
    ::chmod(QFile::encodeName(home.runtimeDir()).constData(), 0777);
    EXPECT_THROW(b.tryLock(), IoFailure);
    EXPECT_FALSE(QFileInfo::exists(b.lockFile()));
    ::chmod(QFile::encodeName(home.runtimeDir()).constData(), 0700);
}
