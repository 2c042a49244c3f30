/*
 * Runs TrayAlertRunnable with a recording callback in place of the tray and checks its timing. It
 * shows the title and message as soon as it runs and again after every pause. It stops at once
 * when asked, even mid-pause, and shows nothing if stopped before it starts. An exception from the
 * callback ends run(). Threads are started through ThreadGroup, and the test thread polls with
 * waitUntil.
 */
#include "app/TrayAlertRunnable.h"
#include "model/ThreadGroup.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Collects each shown title and message. The runnable's thread appends while the test thread
// reads, so every access takes the mutex.
struct Shown {
    std::mutex mutex;
    std::vector<std::pair<QString, QString>> messages;

    TrayAlertRunnable::ShowMessage recorder() {
        return [this](const QString& t, const QString& m) {
            std::lock_guard lock(mutex);
            messages.emplace_back(t, m);
        };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return messages.size();
    }
    // Returns a copy taken under the lock, so the test can iterate without holding it.
    std::vector<std::pair<QString, QString>> get() {
        std::lock_guard lock(mutex);
        return messages;
    }
};

} // namespace

TEST(TrayAlertRunnable, ShowsAtOnceThenAfterEveryPause) {
    Shown shown;
    auto runnable = std::make_shared<TrayAlertRunnable>(shown.recorder(), "Alarm", "Dentist", 20ms);
    EXPECT_EQ(runnable->name(), "Tray Message Thread");
    ThreadGroup::start(runnable);
    // With a 20 ms pause, three messages arrive within the wait, which shows the repeat.
    EXPECT_TRUE(testsupport::waitUntil([&] { return shown.count() >= 3; }));
    runnable->stopThread();
    EXPECT_TRUE(testsupport::waitUntil([&] { return runnable->hasEnded(); }));
    for (const auto& m : shown.get())
        EXPECT_EQ(m, std::make_pair(QString("Alarm"), QString("Dentist")));
}

TEST(TrayAlertRunnable, FirstNotificationDoesNotWaitForThePause) {
    Shown shown;
    auto runnable = std::make_shared<TrayAlertRunnable>(shown.recorder(), "Alarm", "A", 10min);
    ThreadGroup::start(runnable);
    // With a 10 min pause, only the immediate first message can account for a count of 1.
    EXPECT_TRUE(testsupport::waitUntil([&] { return shown.count() == 1; }));
    // A stop during the long pause ends the thread at once, with nothing more shown.
    runnable->stopThread();
    EXPECT_TRUE(testsupport::waitUntil([&] { return runnable->hasEnded(); }, 2s));
    EXPECT_EQ(shown.count(), 1u);
}

TEST(TrayAlertRunnable, StoppedBeforeItRunsShowsNothing) {
    Shown shown;
    auto runnable = std::make_shared<TrayAlertRunnable>(shown.recorder(), "Alarm", "A", 10min);
    // The stop is requested before ThreadGroup::start, so the run sees it first and ends without
    // calling the callback.
    runnable->stopThread();
    ThreadGroup::start(runnable);
    EXPECT_TRUE(testsupport::waitUntil([&] { return runnable->hasEnded(); }, 2s));
    EXPECT_EQ(shown.count(), 0u);
}

TEST(TrayAlertRunnable, FailureInShowingEndsTheThread) {
    std::atomic<int> calls{0};
    auto runnable = std::make_shared<TrayAlertRunnable>(
        [&](const QString&, const QString&) {
            ++calls;
            throw std::runtime_error("tray gone");
        },
        "Alarm", "A", 1ms);
    // Called directly: on a thread the group would report the failure with an error box.
    EXPECT_THROW(runnable->run(), std::runtime_error);
    // The throw on the first call ends the loop, so the callback ran exactly once even with a 1 ms
    // pause.
    EXPECT_EQ(calls, 1);
}
