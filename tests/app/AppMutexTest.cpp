#include "app/AppMutex.h"
#include "utils/core/Failure.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Whether another process can take the lock right now.
bool otherProcessCanLock(const QString& path) {
    return QProcess::execute("flock", {"-n", path, "true"}) == 0;
}

} // namespace

TEST(AppMutex, LockFileLivesInTheTemporaryDirectory) {
    testsupport::TempHome home;
    EXPECT_EQ(AppMutex().lockFile(), home.path() + "/tmp/veskallock.mtx");
    testsupport::EnvGuard empty("TMPDIR", QByteArray());
    EXPECT_EQ(AppMutex().lockFile(), "/tmp/veskallock.mtx");
}

TEST(AppMutex, SecondHolderIsRefusedInAnyProcess) {
#if defined(__SANITIZE_THREAD__)
    // Starting a process from a ThreadSanitizer build upsets its bookkeeping for the rest of the run.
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
    testsupport::writeFile(home.path() + "/tmp/veskallock.mtx", "left by a killed run");
    AppMutex a;
    EXPECT_TRUE(a.tryLock());
    a.release();
}

TEST(AppMutex, UnusableTemporaryDirectoryIsAnIoFailure) {
    testsupport::TempHome home;
    testsupport::writeFile(home.file("notadir"), "x");
    testsupport::EnvGuard tmp("TMPDIR", home.file("notadir").toUtf8());
    AppMutex a;
    EXPECT_THROW(a.tryLock(), IoFailure);
    EXPECT_FALSE(a.isHeld());
    a.release(); // nothing held: nothing happens
}
