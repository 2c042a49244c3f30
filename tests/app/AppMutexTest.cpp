#include "app/AppMutex.h"
#include "model/FileOps.h"
#include "utils/core/Failure.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <functional>
#include <cstring>
#include <optional>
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

TEST(AppMutex, LockLivesInThePerUserDirectoryWhateverTheEnvironmentSays) {
    testsupport::TempHome home;
    const QString own = home.userDir() + "/veskallock.mtx";
    makeDirectory(home.file("run"), 0700);
    // A shell without a runtime directory and a desktop session with one find the same lock.
    for (const std::optional<QByteArray>& runtime : {std::optional<QByteArray>(), std::optional(home.file("run").toUtf8())}) {
        testsupport::EnvGuard guard("XDG_RUNTIME_DIR", runtime);
        AppMutex mutex;
        EXPECT_EQ(mutex.lockFile(), own);
        ASSERT_TRUE(mutex.tryLock());
        EXPECT_TRUE(QFileInfo::exists(own));
        EXPECT_FALSE(AppMutex().tryLock()) << "busy for the other environment too";
        mutex.release();
    }
    EXPECT_EQ(QDir(home.file("run")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(home.path() + "/tmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST(AppMutex, WhatIsPlantedAtTheLockNameIsNeitherFollowedNorTouched) {
    testsupport::TempHome home;
    QDir().mkpath(home.userDir());
    const QString lock = home.userDir() + "/veskallock.mtx";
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

namespace {

// A file system of the given kind (statfs's f_type).
class FileSystemOps : public FileOps {
public:
    explicit FileSystemOps(long type) : _type(type) {}

protected:
    std::optional<long> fileSystemType(int) override { return _type; }

private:
    long _type;
};

} // namespace

// In a home on NFS with squashed ids or on sshfs the user's own lock file shows as another
// account's: the program refused to start there. Where the file system records this
// machine's accounts, another account's file at the name is still refused.
TEST(AppMutex, ALockFileOfAnotherIdIsTakenOnlyWhereIdsAreNotThisMachinesAccounts) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    testsupport::TempHome home;
    QDir().mkpath(home.userDir());
    const QString lock = home.userDir() + "/veskallock.mtx";
    for (const auto& [type, taken] : {std::pair{0x6969L, true}, std::pair{0x65735546L, true}, std::pair{0xEF53L, false}}) {
        SCOPED_TRACE(type);
        testsupport::writeFile(lock, "");
        ASSERT_EQ(::chown(QFile::encodeName(lock).constData(), 65534, 65534), 0);
        FileSystemOps ops(type);
        AppMutex mutex(ops);
        if (taken) {
            EXPECT_TRUE(mutex.tryLock());
            EXPECT_FALSE(AppMutex(ops).tryLock()) << "held";
            mutex.release();
        } else {
            EXPECT_THROW(mutex.tryLock(), IoFailure);
            QFile::remove(lock);
        }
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
    QDir().mkpath(home.userDir());
    testsupport::writeFile(home.userDir() + "/veskallock.mtx", "left by a killed run");
    AppMutex a;
    EXPECT_TRUE(a.tryLock());
    a.release();
}

TEST(AppMutex, UnusablePlaceIsAnIoFailure) {
    testsupport::TempHome home;
    // A file where the per-user directory should be.
    QDir().mkpath(home.path() + "/.orbinet");
    testsupport::writeFile(home.userDir(), "x");
    AppMutex a;
    EXPECT_THROW(a.tryLock(), IoFailure);
    EXPECT_FALSE(a.isHeld());
}

// When the per-user directory cannot be made, the start-up box used to say the directory
// could not be opened because it does not exist; the user needs to know why it is not there.
TEST(AppMutexDeathTest, AFolderThatCannotBeMadeIsReportedWithItsCause) {
    testsupport::TempHome home;
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0555), 0);
    const QString expected = "Cannot create " + home.userDir() + " (" + QString::fromLocal8Bit(std::strerror(EACCES)) + ")";
    EXPECT_EXIT(
        {
            // Root may write anywhere: the check runs as an ordinary account.
            if (::geteuid() == 0 && (::setgid(4242) != 0 || ::setuid(4242) != 0))
                ::_exit(2);
            try {
                AppMutex().tryLock();
            } catch (const IoFailure& failure) {
                std::fprintf(stderr, "%s\n", qPrintable(failure.message().value_or("null")));
                ::_exit(failure.message() == expected ? 0 : 1);
            }
            ::_exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod(QFile::encodeName(home.path()).constData(), 0700);
}
