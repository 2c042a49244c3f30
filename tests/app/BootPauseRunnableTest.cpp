/*
 * Checks that a BootPauseRunnable, started on its own thread through ThreadGroup::start, waits out
 * its pause, hands each of its runnables to the starter callback in the order given and only then
 * calls the schedule callback, and that a stop during the pause skips both. A Recorder collects
 * the callbacks' events under a mutex, because they arrive on the boot thread while the test
 * thread reads them.
 */
#include "app/BootPauseRunnable.h"
#include "model/ThreadGroup.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// A runnable whose run returns at once: the tests only need its name to show the order in which it
// was handed on.
class IdleRunnable : public StoppableRunnable {
public:
    using StoppableRunnable::StoppableRunnable;
    void run() override {}
};

struct Recorder {
    std::mutex mutex;
    std::vector<QString> events;
    void add(const QString& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
    }
    std::vector<QString> get() {
        std::lock_guard lock(mutex);
        return events;
    }
};

} // namespace

TEST(BootPauseRunnable, StartsThreadsInOrderThenSchedulesAlarms) {
    Recorder rec;
    auto autosave = std::make_shared<IdleRunnable>("Autosave Thread");
    auto sound = std::make_shared<IdleRunnable>("Alarm Sound Thread");
    // The arguments are the runnables, the schedule callback, the pause and the starter that
    // receives each runnable in turn; this starter only records the runnable's name.
    auto boot = std::make_shared<BootPauseRunnable>(
        std::vector<std::shared_ptr<StoppableRunnable>>{autosave, sound}, [&] { rec.add("schedule"); }, 20ms,
        [&](const std::shared_ptr<StoppableRunnable>& r) { rec.add(r->name()); });
    EXPECT_EQ(boot->name(), "Boot Pause Thread");
    ThreadGroup::start(boot);
    EXPECT_TRUE(testsupport::waitUntil([&] { return boot->hasEnded(); }));
    EXPECT_EQ(rec.get(), (std::vector<QString>{"Autosave Thread", "Alarm Sound Thread", "schedule"}));
}

TEST(BootPauseRunnable, StopDuringThePauseStartsNothing) {
    Recorder rec;
    // The ten-minute pause makes sure stopThread arrives while the pause is under way; ending
    // within the 2 s wait shows that the stop cuts the pause short instead of waiting it out.
    auto boot = std::make_shared<BootPauseRunnable>(
        std::vector<std::shared_ptr<StoppableRunnable>>{std::make_shared<IdleRunnable>("Autosave Thread")},
        [&] { rec.add("schedule"); }, 10min, [&](const std::shared_ptr<StoppableRunnable>& r) { rec.add(r->name()); });
    ThreadGroup::start(boot);
    boot->stopThread();
    EXPECT_TRUE(testsupport::waitUntil([&] { return boot->hasEnded(); }, 2s));
    EXPECT_TRUE(rec.get().empty());
}
