#include "model/ExceptionHandler.h"
#include "model/ProcessExit.h"
#include "model/StoppableRunnable.h"
#include "model/ThreadGroup.h"

#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Counts its passes; each pass pauses for the given time.
class CountingRunnable : public StoppableRunnable {
public:
    explicit CountingRunnable(std::chrono::milliseconds pauseTime, QString name = QStringLiteral("Counting Runnable"))
        : StoppableRunnable(std::move(name)), _pauseTime(pauseTime) {}
    void run() override {
        char buffer[32] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        osName = buffer;
        named = true;
        while (!pause(_pauseTime))
            ++passes;
    }
    std::atomic<int> passes{0};
    std::string osName; // read once `named` is set
    std::atomic<bool> named{false};

private:
    std::chrono::milliseconds _pauseTime;
};

} // namespace

TEST(StoppableRunnable, StopEndsALongPauseAtOnce) {
    auto r = std::make_shared<CountingRunnable>(10min, QStringLiteral("Alarm Sound Thread"));
    ThreadGroup::start(r);
    EXPECT_TRUE(testsupport::waitUntil([&] { return r->named.load(); }));
    r->stopThread();
    EXPECT_TRUE(testsupport::waitUntil([&] { return r->hasEnded(); }, 2s));
    EXPECT_EQ(r->passes, 0);
    EXPECT_EQ(r->name(), "Alarm Sound Thread");
    EXPECT_EQ(r->osName, "Alarm Sound Thr");
}

TEST(StoppableRunnable, WakeEndsOnePauseWithoutStoppingAndIsNeverLost) {
    auto r = std::make_shared<CountingRunnable>(10min);
    r->wake(); // before the thread even waits: the next pause consumes it
    ThreadGroup::start(r);
    EXPECT_TRUE(testsupport::waitUntil([&] { return r->passes == 1; }, 2s));
    r->wake();
    EXPECT_TRUE(testsupport::waitUntil([&] { return r->passes == 2; }, 2s));
    EXPECT_FALSE(r->hasEnded());
    r->stopThread();
    EXPECT_TRUE(testsupport::waitUntil([&] { return r->hasEnded(); }, 2s));
}

TEST(ThreadGroup, OsNamesAreCutWithoutSplittingCharacters) {
    EXPECT_EQ(ThreadGroup::osThreadName("Autosave Thread"), "Autosave Thread");
    EXPECT_EQ(ThreadGroup::osThreadName("Tray Message Thread"), "Tray Message Th");
    // A two-byte character over the 15-byte limit is dropped whole.
    EXPECT_EQ(ThreadGroup::osThreadName(QString::fromUtf8("Alarm Runnablxé")), "Alarm Runnablx");
    EXPECT_EQ(ThreadGroup::osThreadName(QString::fromUtf8("Alarm Runnablé: x")), "Alarm Runnablé");
}

TEST(ThreadGroup, EscapingFailuresAreReported) {
    testsupport::TempHome home;
    ExceptionHandler::resetForTests();
    std::atomic<int> shown{0};
    ExceptionHandler::setPresenter([&](const QString&, const QString&) { ++shown; });
    ThreadGroup::start("Failing Thread", [] { throw std::runtime_error("boom"); });
    EXPECT_TRUE(testsupport::waitUntil([&] { return shown == 1; }));
    ExceptionHandler::closeLog();
    EXPECT_TRUE(testsupport::readFile(home.userDir() + "/veskal-log.txt").contains("runtime_error - boom"));
    ExceptionHandler::setPresenter(nullptr);
    ExceptionHandler::resetForTests();
}

// Each case runs in its own process: the exit really ends it. The child re-runs the test body,
// so markers live at fixed paths under the test's TMPDIR.
static QString marker(const char* name) {
    const QString path = qEnvironmentVariable("TMPDIR") + "/" + name;
    QFile::remove(path);
    return path;
}

TEST(ProcessExitDeathTest, RunsTheHookOnceThenExitsWithTheStatus) {
    const QString marker = ::marker("hook-ran");
    EXPECT_EXIT(
        {
            ProcessExit::registerHook([marker] {
                QFile f(marker);
                f.open(QIODevice::Append);
                f.write("x");
            });
            std::thread other([] { ProcessExit::exit(3); });
            ProcessExit::exit(3);
            other.join();
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(testsupport::readFile(marker), "x");
}

TEST(ProcessExitDeathTest, AnExitRequestedInsideTheHookReturnsAndTheHookGoesOn) {
    const QString marker = ::marker("hook-finished");
    EXPECT_EXIT(
        {
            ProcessExit::registerHook([marker] {
                ExceptionHandler::setPresenter([](const QString&, const QString&) { throw std::runtime_error("x"); });
                ProcessExit::exit(1); // as a failure inside the error handler would
                testsupport::writeFile(marker, "done");
            });
            ProcessExit::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(testsupport::readFile(marker), "done");
}

TEST(ProcessExitDeathTest, AnExitFromALibraryStillRunsTheHook) {
    const QString marker = ::marker("hook-after-exit");
    EXPECT_EXIT(
        {
            // The program's order: the safety net first, the hook later (start-up), so exit()
            // runs the static destructors of what was made meanwhile before the safety net.
            ProcessExit::installExitSafetyNet();
            ProcessExit::registerHook([marker] { testsupport::writeFile(marker, "saved"); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(testsupport::readFile(marker), "saved");
}

TEST(ProcessExitDeathTest, WithoutAHookItJustExits) {
    EXPECT_EXIT(ProcessExit::exit(1), ::testing::ExitedWithCode(1), "");
}
