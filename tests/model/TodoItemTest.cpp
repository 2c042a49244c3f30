// The item's alarm lifecycle, driven through a fake host with a settable clock and a GUI
// queue the test runs by hand.
#include "model/ModelStats.h"
#include "model/TodoItem.h"
#include "model/TodoItemAlarmRunnable.h"
#include "model/TodoModel.h"

#include "FakeModelHost.h"
#include "TestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Milliseconds in a minute. Alarm times and the host clock are counted in milliseconds since the
// epoch, as the wall clock host further down shows.
constexpr qint64 MINUTE = 60'000;

// Each test gets a fresh model wired to a FakeModelHost. The host keeps a pointer back to the
// model, which is set after construction and cleared at tear down.
class TodoItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        model = std::make_unique<TodoModel>(host);
        host.modelPointer = model.get();
    }
    void TearDown() override {
        // The alarm threads started through the host are stopped before the fixture's members are
        // destroyed.
        host.stopThreads();
        host.modelPointer = nullptr;
    }

    std::shared_ptr<TodoItem> add(const QString& summary = "Call Tom") {
        auto item = TodoItem::create(host, summary);
        model->add(item);
        return item;
    }
    // The factory writes the view it makes into the caller's pointer and is reset right after add.
    // Only this item's view lands in view, and later items get no fake view.
    std::shared_ptr<TodoItem> addWithView(FakeItemView*& view, const QString& summary = "Call Tom") {
        host.viewFactory = [&view](TodoItem&) {
            auto v = std::make_unique<FakeItemView>();
            view = v.get();
            return v;
        };
        auto item = add(summary);
        host.viewFactory = nullptr;
        return item;
    }
    // The item in the fired state, its alarm thread ended but still held.
    std::shared_ptr<TodoItem> firedItem(std::shared_ptr<TodoItem> item = nullptr) {
        if (!item)
            item = add();
        // An alarm a minute in the past fires during setAlarm's own refresh. The thread it starts
        // then posts a firing task, which runWhenQueued runs.
        item->setAlarm(host.now() - MINUTE);
        EXPECT_TRUE(host.runWhenQueued());
        EXPECT_TRUE(item->isAlarmTriggered());
        return item;
    }
    // Forgets what happened so far: events and the modified flag.
    void settle() {
        // Saving clears the model's modified flag, so later isModified checks see only what the
        // test does next.
        model->save();
        host.clearEvents();
    }

    // The test gets its own home folder. It is declared first, so it is destroyed after the host
    // and the model.
    testsupport::TempHome home;
    FakeModelHost host;
    std::unique_ptr<TodoModel> model;
};

} // namespace

TEST_F(TodoItemTest, FutureAlarmIsPendingWithItsOwnThread) {
    auto item = add();
    settle();
    const qint64 target = host.now() + MINUTE;
    item->setAlarm(target);
    EXPECT_EQ(item->getAlarm(), target);
    EXPECT_FALSE(item->isAlarmTriggered());
    ASSERT_TRUE(item->getAlarmRunnable());
    EXPECT_EQ(item->getAlarmRunnable()->getTargetTime(), target);
    EXPECT_EQ(item->getAlarmRunnable()->name(), "Alarm Runnable: Call Tom");
    EXPECT_TRUE(host.calls().isEmpty()) << "no cancel: no thread was held";
    // The new alarm causes one status refresh.
    EXPECT_EQ(host.count("status"), 1);
    EXPECT_TRUE(model->isModified());
    EXPECT_EQ(model->getStats().getTotalAlarms(), 1);
    EXPECT_EQ(model->getStats().getTotalTriggeredAlarms(), 0);
}

TEST_F(TodoItemTest, PastAlarmIsFiredAtOnceAndItsThreadFiresToo) {
    auto item = add();
    settle();
    // The alarm is one second in the past. The refresh marks it fired at once, and the thread's
    // firing task still brings the tray message and the window.
    item->setAlarm(host.now() - 1000);
    EXPECT_TRUE(item->isAlarmTriggered()) << "fired by the refresh, before the thread ran";
    ASSERT_TRUE(host.runWhenQueued());
    EXPECT_EQ(host.calls(), (QStringList{"tray Alarm|Call Tom", "show Call Tom"}));
    EXPECT_TRUE(item->getAlarmRunnable()) << "the ended thread stays held";
    EXPECT_EQ(model->getStats().getTotalTriggeredAlarms(), 1);
}

TEST_F(TodoItemTest, PendingAlarmFiresOnTheGuiThreadWhenTheClockPassesIt) {
    FakeItemView* view = nullptr;
    auto item = addWithView(view);
    item->setAlarm(host.now() + MINUTE);
    auto runnable = item->getAlarmRunnable();
    settle();
    const int refreshes = view->refreshes;
    // Moving the fake clock is what lets the waiting thread see that its target has been reached.
    host.clock += MINUTE;
    ASSERT_TRUE(testsupport::waitUntil([&] { return runnable->hasEnded(); }));
    EXPECT_TRUE(runnable->hasFired());
    EXPECT_FALSE(item->isAlarmTriggered()) << "only the firing task refreshes";
    // The task posted by the thread does the firing on the GUI side: tray message, status refresh,
    // then show.
    host.runQueued();
    EXPECT_EQ(host.calls(), (QStringList{"tray Alarm|Call Tom", "show Call Tom"}));
    EXPECT_EQ(host.events().indexOf("status"), 1) << "the refresh comes between tray and show";
    EXPECT_TRUE(item->isAlarmTriggered());
    EXPECT_EQ(view->refreshes, refreshes + 1);
    EXPECT_EQ(item->getAlarmRunnable(), runnable);
    EXPECT_FALSE(model->isModified()) << "firing changes no stored value";
}

TEST_F(TodoItemTest, CompletedItemKeepsItsPendingAlarmUntilDueThenClearsIt) {
    auto item = add();
    item->setAlarm(host.now() + MINUTE);
    auto runnable = item->getAlarmRunnable();
    settle();
    // Completing leaves the alarm time and the thread as they are. Only the stats stop counting
    // the alarm.
    item->toggleCompletedStatus();
    EXPECT_EQ(item->getAlarm(), host.now() + MINUTE);
    EXPECT_EQ(item->getAlarmRunnable(), runnable);
    EXPECT_FALSE(runnable->isStopped());
    EXPECT_TRUE(host.calls().isEmpty());
    EXPECT_EQ(model->getStats().getTotalAlarms(), 0) << "completed items are not counted as alarms";
    EXPECT_EQ(model->getStats().getTotalCompleted(), 1);
    settle();
    // When the pending thread comes due for a completed item, the firing task clears the alarm and
    // cancels instead of showing the item, and that marks the model.
    host.clock += MINUTE;
    ASSERT_TRUE(host.runWhenQueued());
    EXPECT_EQ(item->getAlarm(), 0);
    EXPECT_EQ(host.calls(), QStringList{"cancelling"}) << "no tray message, not shown";
    EXPECT_FALSE(item->getAlarmRunnable());
    EXPECT_TRUE(model->isModified());
}

TEST_F(TodoItemTest, AnotherAlarmTimeStopsTheHeldThread) {
    // The loop runs once from a pending item and once from a fired one. Both hold a thread that a
    // new time has to stop.
    for (bool fired : {false, true}) {
        SCOPED_TRACE(fired ? "fired" : "pending");
        auto item = add();
        if (fired)
            firedItem(item);
        else
            item->setAlarm(host.now() + MINUTE);
        auto old = item->getAlarmRunnable();
        settle();
        // A different time stops the held thread, tells the host once, and starts a fresh thread
        // at the new target.
        item->setAlarm(host.now() + 2 * MINUTE);
        EXPECT_TRUE(old->isStopped());
        EXPECT_EQ(host.calls(), QStringList{"cancelling"});
        ASSERT_TRUE(item->getAlarmRunnable());
        EXPECT_NE(item->getAlarmRunnable(), old);
        EXPECT_EQ(item->getAlarmRunnable()->getTargetTime(), host.now() + 2 * MINUTE);
        EXPECT_FALSE(item->isAlarmTriggered());
    }
}

TEST_F(TodoItemTest, CancelClearsTheAlarmAndTellsTheHostOnlyWhenAThreadWasHeld) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<TodoItem>()> make;
        int cancellings;
    };
    // The restored case has a future alarm but no thread, since restored items start none before
    // the boot pause, so cancelling it tells the host nothing.
    const qint64 future = host.now() + MINUTE;
    const Case cases[] = {
        {"pending", [&] { auto i = add(); i->setAlarm(future); return i; }, 1},
        {"fired", [&] { return firedItem(); }, 1},
        {"loaded, before the boot pause", [&] {
             auto i = TodoItem::restore(host, {"Loaded", "", future, false, 1});
             model->add(i);
             return i;
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = c.make();
        settle();
        // An alarm of 0 means no alarm.
        item->setAlarm(0);
        EXPECT_EQ(item->getAlarm(), 0);
        EXPECT_FALSE(item->isAlarmTriggered());
        EXPECT_FALSE(item->getAlarmRunnable());
        EXPECT_EQ(host.count("cancelling"), c.cancellings);
        EXPECT_TRUE(model->isModified());
    }
}

TEST_F(TodoItemTest, SameAlarmAgainDoesNothingAtAll) {
    auto item = add();
    settle();
    // A new item's alarm is already 0, so this changes nothing: no event and no mark.
    item->setAlarm(0);
    EXPECT_TRUE(host.events().isEmpty());
    EXPECT_FALSE(model->isModified());

    item->setAlarm(host.now() + MINUTE);
    auto runnable = item->getAlarmRunnable();
    settle();
    // Setting the same target again keeps the running thread.
    item->setAlarm(host.now() + MINUTE);
    EXPECT_TRUE(host.events().isEmpty());
    EXPECT_FALSE(model->isModified());
    EXPECT_EQ(item->getAlarmRunnable(), runnable);
    EXPECT_FALSE(runnable->isStopped());
}

TEST_F(TodoItemTest, SnoozeUsesTheSelectedDelayIn64Bits) {
    struct Case {
        std::optional<int> selected; // none: nothing selected in the list
        int setting;                 // the settings' delay at snooze time
        qint64 expectedMs;
    };
    // A selected delay wins over the setting. A week, 604800 s, becomes 604 800 000 ms. With
    // nothing selected the setting is used, and a setting of 0 gives 900 s.
    for (const Case c : {Case{900, 300, 900'000}, {604800, 300, 604'800'000}, {std::nullopt, 3600, 3'600'000},
                         {std::nullopt, 0, 900'000}}) {
        SCOPED_TRACE(c.expectedMs);
        FakeItemView* view = nullptr;
        auto item = firedItem(addWithView(view));
        // The fake view reports what the snooze list has selected.
        view->selectedSnooze = c.selected;
        host.options().setSnoozeDelay(c.setting);
        auto old = item->getAlarmRunnable();
        settle();
        // Snooze stops the fired item's thread, which is the one cancelling call. It then sets the
        // alarm that delay past now and starts a new thread.
        item->snooze();
        EXPECT_EQ(item->getAlarm(), host.now() + c.expectedMs);
        EXPECT_EQ(host.calls(), QStringList{"cancelling"});
        EXPECT_FALSE(item->isAlarmTriggered());
        ASSERT_TRUE(item->getAlarmRunnable());
        EXPECT_NE(item->getAlarmRunnable(), old);
    }
}

TEST_F(TodoItemTest, WithoutWidgetsSnoozeUsesTheDelayTheItemWasMadeWith) {
    // The delay is read from the options when the item is made. Changing the setting afterwards
    // leaves getSnoozeDelay at 1800.
    host.options().setSnoozeDelay(1800);
    auto item = firedItem(add());
    host.options().setSnoozeDelay(300);
    EXPECT_EQ(item->getSnoozeDelay(), 1800);
    item->snooze();
    EXPECT_EQ(item->getAlarm(), host.now() + 1'800'000);
}

TEST_F(TodoItemTest, CompletingAFiredItemCancelsItsAlarmForGood) {
    auto item = firedItem();
    settle();
    // Completing a fired item clears its alarm for good. Re-opening it below brings no alarm back
    // and no second cancel.
    item->toggleCompletedStatus();
    EXPECT_TRUE(item->isComplete());
    EXPECT_EQ(item->getAlarm(), 0);
    EXPECT_FALSE(item->isAlarmTriggered());
    EXPECT_EQ(host.calls(), QStringList{"cancelling"});
    EXPECT_TRUE(model->isModified());
    item->toggleCompletedStatus();
    EXPECT_FALSE(item->isComplete());
    EXPECT_EQ(item->getAlarm(), 0);
    EXPECT_FALSE(item->isAlarmTriggered());
    EXPECT_EQ(host.count("cancelling"), 1);
}

TEST_F(TodoItemTest, NewItemsAreCreatedNowAndComputeTheirState) {
    const qint64 past = host.now() - MINUTE;
    // Fields compare as summary, text, alarm, completed and start. A new item's start is the
    // host's now.
    auto full = TodoItem::create(host, QString("Dentist"), QString("Bring card"), past, false);
    EXPECT_EQ(full->storedFields(), (TodoItem::Fields{"Dentist", "Bring card", past, false, host.now()}));
    EXPECT_TRUE(full->isAlarmTriggered()) << "a past alarm is fired from the start";
    EXPECT_TRUE(host.threads().empty()) << "the caller schedules the alarm";
    EXPECT_EQ(TodoItem::create(host, "Call Tom")->storedFields(),
              (TodoItem::Fields{"Call Tom", "", 0, false, host.now()}));
    EXPECT_EQ(TodoItem::create(host)->storedFields(), (TodoItem::Fields{"", "", 0, false, host.now()}));
}

TEST_F(TodoItemTest, LoadedItemsGetTheirStateBeforeAnyThreadRuns) {
    const qint64 past = host.now() - MINUTE;
    auto open = TodoItem::restore(host, {"Dentist", "Bring card", past, false, 0});
    // An explicit creation time is kept. A completed item is not marked fired, even with a past
    // alarm.
    auto done = TodoItem::restore(host, {"Passport", "", past, true, 1'699'990'000'000});
    EXPECT_TRUE(open->isAlarmTriggered()) << "a past alarm is fired from start-up on";
    EXPECT_FALSE(done->isAlarmTriggered());
    EXPECT_EQ(open->getStart(), host.now()) << "a creation time of 0 becomes the load time";
    EXPECT_EQ(done->getStart(), 1'699'990'000'000);
    // Each restored item refreshes the status once.
    EXPECT_EQ(host.count("status"), 2);
    EXPECT_TRUE(host.threads().empty());

    // Before the boot pause nothing is held: the cancel path does nothing...
    host.clearEvents();
    // No thread is held, so the cancel path changes nothing and the past alarm value survives.
    open->cancelAlarm();
    EXPECT_EQ(open->getAlarm(), past);
    EXPECT_TRUE(host.events().isEmpty());

    // ...and un-completing an item whose alarm passed makes it fired, with no thread.
    done->toggleCompletedStatus();
    EXPECT_TRUE(done->isAlarmTriggered());
    EXPECT_TRUE(host.threads().empty());
    EXPECT_EQ(host.queued(), 0u);
    EXPECT_TRUE(host.calls().isEmpty());
}

TEST_F(TodoItemTest, SummaryAndTextChangesMarkTheModel) {
    FakeItemView* view = nullptr;
    auto item = addWithView(view);
    item->setAlarm(host.now() + MINUTE);
    settle();
    item->setSummary("Call Ann");
    EXPECT_EQ(item->getSummary(), "Call Ann");
    EXPECT_EQ(view->titleUpdates, 1);
    EXPECT_TRUE(host.events().isEmpty()) << "no status bar refresh for a rename";
    EXPECT_EQ(item->getAlarmRunnable()->name(), "Alarm Runnable: Call Tom") << "the thread keeps its name";
    EXPECT_TRUE(model->isModified());
    settle();
    // CR LF is kept exactly as given.
    item->textChanged("line one\r\nline two");
    EXPECT_EQ(item->getText(), "line one\r\nline two");
    EXPECT_TRUE(model->isModified());
}

TEST_F(TodoItemTest, TitleTextIsEscapedAndCompletedWinsOverFired) {
    // The summary holds each character that the title escapes. The single quote is left as it is.
    auto item = add("a<b & \"c\"> 'd'");
    EXPECT_EQ(item->getPlinthTitle(false), "<html><p>a&lt;b &amp; &quot;c&quot;&gt; 'd'</p></html>");
    // The highlighted form wraps the escaped text in red bold.
    EXPECT_EQ(item->getPlinthTitle(true),
              "<html><p><font color=\"red\"><b>a&lt;b &amp; &quot;c&quot;&gt; 'd'</b></font></p></html>");
    firedItem(item);
    EXPECT_EQ(item->toString(), item->getPlinthTitle(false)) << "never the red form";
    // Once the item is completed, the highlighted form is struck through instead of red.
    item->toggleCompletedStatus();
    EXPECT_EQ(item->getPlinthTitle(true), "<html><p><strike>a&lt;b &amp; &quot;c&quot;&gt; 'd'</strike></p></html>");
    // A restored item with default fields has no summary and gives an empty paragraph.
    EXPECT_EQ(TodoItem::restore(host, {})->toString(), "<html><p></p></html>") << "no summary";
}

TEST_F(TodoItemTest, AlarmThreadFiresAtOnceForADueTargetAndNeverAfterAStop) {
    auto item = add();
    // These runnables are made directly, so the item does not hold them. The last argument is the
    // thread's longest single wait.
    auto due = std::make_shared<TodoItemAlarmRunnable>(host, item, host.now(), "Alarm Runnable: x", 10min);
    host.startThread(due);
    EXPECT_TRUE(testsupport::waitUntil([&] { return host.queued() == 1; }, 2s)) << "no wait before the first look";

    auto later = std::make_shared<TodoItemAlarmRunnable>(host, item, host.now() + MINUTE, "Alarm Runnable: y", 10min);
    host.startThread(later);
    // A stop before the target ends the thread without posting anything.
    later->stopThread();
    EXPECT_TRUE(testsupport::waitUntil([&] { return later->hasEnded(); }, 2s)) << "a stop ends the wait";
    EXPECT_FALSE(later->hasFired());
    EXPECT_EQ(host.queued(), 1u);
    // Running the due runnable's task changes nothing on the host, because the item never held
    // that runnable.
    host.runQueued();
    EXPECT_TRUE(host.calls().isEmpty()) << "the item never held these threads";
}

// The thread sleeps until its alarm is due; its longest wait here is ten minutes, so only
// the clock being moved (which wakes it) can make it fire within the test's deadline.
TEST_F(TodoItemTest, AlarmThreadWokenByAMovedClockFiresOnceItIsDue) {
    auto item = add();
    const qint64 target = host.now() + 60 * MINUTE;
    auto runnable = std::make_shared<TodoItemAlarmRunnable>(host, item, target, "Alarm Runnable: x", 10min);
    host.startThread(runnable);
    // Each clock move wakes the thread, which looks again and sleeps on while the target is still
    // a millisecond away.
    host.moveClock(target - 1);
    host.moveClock(target - 1); // woken twice, still not due
    ASSERT_FALSE(runnable->hasEnded());
    host.moveClock(target);
    EXPECT_TRUE(testsupport::waitUntil([&] { return host.queued() == 1; }, 2s));
    EXPECT_TRUE(runnable->hasFired());
}

// On the real clock the thread wakes by itself when the alarm is due: never before it, and
// not only at the end of its longest wait.
TEST_F(TodoItemTest, AlarmThreadOnTheWallClockFiresWhenDueNotBefore) {
    // A host on the real clock that records when each task is posted, so the firing time can be
    // checked against the target.
    class WallClockHost : public FakeModelHost {
    public:
        qint64 now() const override { return QDateTime::currentMSecsSinceEpoch(); }
        void postToGui(std::function<void()> task) override {
            queuedAt = QDateTime::currentMSecsSinceEpoch();
            FakeModelHost::postToGui(std::move(task));
        }
        std::atomic<qint64> queuedAt{0};
    };
    WallClockHost wall;
    auto item = TodoItem::create(wall, "wall");
    // The target is 150 ms ahead, so the thread has to wake by itself long before its ten-minute
    // longest wait ends.
    const qint64 target = wall.now() + 150;
    auto runnable = std::make_shared<TodoItemAlarmRunnable>(wall, item, target, "Alarm Runnable: wall", 10min);
    wall.startThread(runnable);
    ASSERT_TRUE(testsupport::waitUntil([&] { return wall.queued() == 1; }, 5s));
    EXPECT_GE(wall.queuedAt.load(), target);
    EXPECT_LT(wall.queuedAt.load() - target, 2000) << "late by far more than a wake-up takes";
    // This host is not the fixture's one, so its threads are stopped here.
    wall.stopThreads();
}

TEST_F(TodoItemTest, AlarmThreadNameHoldsTheWholeSummary) {
    // Multi-byte characters, one of them outside the BMP, must reach name() whole.
    const QString summary = "Call Zoë re: €200 invoice — urgent 📞 and a long tail";
    auto item = add(summary);
    item->setAlarm(host.now() + MINUTE);
    EXPECT_EQ(item->getAlarmRunnable()->name(), "Alarm Runnable: " + summary);
}

TEST_F(TodoItemTest, FiringQueuedBeforeTheUserActedIsDropped) {
    struct Case {
        const char* name;
        std::function<void(std::shared_ptr<TodoItem>&)> act;
    };
    const Case cases[] = {
        {"cancel", [](auto& item) { item->setAlarm(0); }},
        {"snooze", [](auto& item) { item->snooze(); }},
        {"new time", [&](auto& item) { item->setAlarm(host.now() + 5 * MINUTE); }},
        {"delete", [&](auto& item) {
             model->deleteItem(item);
             item.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = add();
        // The alarm is due one second ahead. Moving the clock by that second makes the thread post
        // its firing task, which then waits in the queue while the case's action runs.
        item->setAlarm(host.now() + 1000);
        host.clock += 1000;
        ASSERT_TRUE(testsupport::waitUntil([&] { return host.queued() == 1; }));
        c.act(item);
        host.clearEvents();
        host.runQueued();
        // Run after the action, the stale task shows nothing and fires nothing.
        EXPECT_TRUE(host.calls().isEmpty());
        if (item) {
            EXPECT_FALSE(item->isAlarmTriggered());
        }
        // The clock is put back so the next case starts from the same time.
        host.clock -= 1000;
    }
}

TEST_F(TodoItemTest, ScheduledTwiceFiresOnce) {
    auto item = add();
    item->setAlarm(host.now() + MINUTE);
    auto first = item->getAlarmRunnable();
    item->scheduleAlarm(); // as the boot pause does for an alarm set during the pause
    // Scheduling again stops the first thread before starting the second one.
    EXPECT_TRUE(first->isStopped());
    EXPECT_NE(item->getAlarmRunnable(), first);
    host.clock += MINUTE;
    ASSERT_TRUE(testsupport::waitUntil([&] { return item->getAlarmRunnable()->hasEnded(); }));
    // Both threads end, and the stopped one does not fire, so the tray message appears only once.
    ASSERT_TRUE(testsupport::waitUntil([&] { return first->hasEnded(); }));
    EXPECT_FALSE(first->hasFired());
    host.runQueued();
    EXPECT_EQ(host.count("tray Alarm|Call Tom"), 1);
}

TEST_F(TodoItemTest, MissingTrayTitleFailsInTheFiringTask) {
    // Without the tray title text, the failure appears when the firing task runs on the GUI queue,
    // not in setAlarm or on the thread.
    host.texts.remove("alarm-tray-title");
    auto item = add();
    item->setAlarm(host.now());
    ASSERT_TRUE(testsupport::waitUntil([&] { return host.queued() == 1; }));
    EXPECT_THROW(host.runQueued(), MissingResourceFailure);
}

TEST(ModelStats, GettersReturnTheCountsInOrder) {
    // The constructor takes items, completed, alarms and fired alarms, in that order.
    const ModelStats stats(7, 3, 2, 1);
    EXPECT_EQ(stats.getTotalItems(), 7);
    EXPECT_EQ(stats.getTotalCompleted(), 3);
    EXPECT_EQ(stats.getTotalAlarms(), 2);
    EXPECT_EQ(stats.getTotalTriggeredAlarms(), 1);
}
