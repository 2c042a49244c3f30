/*
 * Starts the main window through UITestFixture against files in the fixture's home directory and
 * checks start-up and shut-down. The checks cover window state and bounds taken from the stored
 * settings, the single-copy lock, backups of the settings and the list, the boot pause that starts
 * autosave and the alarm threads, and the fired count the sound thread reads. Tests write the
 * options or data file before start(), which may take a boot pause. The shut-down hook that
 * start-up registers is called directly as hook(). Loops reset the fixture with TearDown() and
 * SetUp() between cases.
 */
#include "app/AppMutex.h"
#include "app/SoundAlertRunnable.h"
#include "jtrellin/JTrellin.h"
#include "model/ModelStore.h"
#include "model/StoppableRunnable.h"
#include "model/TodoItem.h"
#include "model/TodoItemAlarmRunnable.h"
#include "model/widgets/BodyTextArea.h"
#include "model/widgets/ItemBody.h"
#include "model/widgets/TodoItemWidgets.h"
#include "utils/core/Failure.h"

#include "UITestFixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

using namespace std::chrono_literals;

class UIStartupTest : public UITestFixture {};

TEST_F(UIStartupTest, WindowFollowsTheStoredSettings) {
    struct Case {
        int visible;
        int state;
        bool shown;
        Qt::WindowState expected;
    };
    // A stored visible value of 1 starts the window hidden and 0 shows it. Stored states 0, 1 and
    // 2 give normal, maximised and minimised.
    for (const Case c : {Case{1, 0, false, Qt::WindowNoState}, {0, 0, true, Qt::WindowNoState},
                         {0, 1, true, Qt::WindowMaximized}, {0, 2, true, Qt::WindowMinimized}}) {
        // Labels a failure by both settings, e.g. 12 for visible 1 with state 2.
        SCOPED_TRACE(c.visible * 10 + c.state);
        testsupport::writeFile(optionsFile(), optionsXml(c.visible, c.state));
        UI& w = start();
        EXPECT_EQ(w.isVisible(), c.shown);
        // Only the minimised and maximised bits are compared, so other state flags such as active
        // do not matter.
        EXPECT_EQ(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.expected);
        EXPECT_EQ(w.windowTitle(), "Veskal!");
        EXPECT_FALSE(w.windowIcon().isNull());
        // Resets the fixture so the next case starts over with a new window.
        TearDown();
        SetUp();
    }
}

TEST_F(UIStartupTest, AStoredStateOfNoKnownKindStartsNormalAndTheWindowIsFollowed) {
    for (const int state : {3, -1, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(state);
        // The last two arguments store x 50 and y 60, with the window shown.
        testsupport::writeFile(optionsFile(), optionsXml(0, state, 50, 60));
        UI& w = start();
        EXPECT_EQ(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
        // An unknown value is read back as WINDOWSTATE_NORMAL and not kept.
        EXPECT_EQ(w.getOptions()->getWindowState(), Options::WINDOWSTATE_NORMAL);
        // Moves and resizes are kept as for any normal window.
        w.move(70, 80);
        w.resize(300, 350);
        // The stored bounds take position and size from the window after the move and resize, not
        // the 50, 60 read at start.
        EXPECT_EQ(w.getOptions()->getDefaultFrameBounds(), (FrameBounds{70, 80, 300, 350}));
        TearDown();
        SetUp();
    }
}

TEST_F(UIStartupTest, BoundsAreMovedOntoTheScreenAndStored) {
    // availableGeometry leaves out task bars and docks, and the bounds must land inside it.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    testsupport::writeFile(optionsFile(), optionsXml(1, 0, 5000, -30));
    UI& w = start();
    const FrameBounds stored = w.getOptions()->getDefaultFrameBounds();
    // QRect::right() is the last pixel column, hence the + 1. With free space 0 to 1919, the
    // stored x of 5000 becomes 1920 - 260 = 1660, which puts the 260-wide window against the right
    // edge.
    EXPECT_EQ(stored.x, free.right() + 1 - 260);
    // A y of -30, above the free area, is raised to its top. The 260 by 400 size fits and is kept.
    EXPECT_EQ(stored.y, free.top());
    EXPECT_EQ(w.pos(), QPoint(stored.x, stored.y));
    EXPECT_EQ(w.size(), QSize(260, 400));
}

TEST_F(UIStartupTest, CheckBoundsCutsWhatIsTooLargeAndKeepsWhatFits) {
    UI& w = start();
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // r and b are one past the last pixel, so r - 260 is the x that puts a 260-wide window flush
    // with the right edge.
    const int l = free.left(), t = free.top(), r = free.right() + 1, b = free.bottom() + 1;
    const int W = free.width(), H = free.height();
    constexpr int MAX = std::numeric_limits<int>::max();
    constexpr int MIN = std::numeric_limits<int>::min();
    struct Case {
        FrameBounds stored;
        FrameBounds expected;
    };
    // Each dimension is handled on its own. {10, MAX, 260, MAX} keeps x 10 and width 260 but cuts
    // the height to H and moves y to t. A width of W + 1 is cut to W, with x moved to l. Extreme
    // int values come back as the free area with no wrap-around.
    for (const Case& c : {
             // Larger than the free area: cut to it and placed on it.
             Case{{MAX, MAX, MAX, MAX}, {l, t, W, H}},
             {{MIN, MIN, 40000, 40000}, {l, t, W, H}},
             {{-50, -50, W + 100, H + 100}, {l, t, W, H}},
             {{10, MAX, 260, MAX}, {10, t, 260, H}},
             {{5000, t + 10, W + 1, 200}, {l, t + 10, W, 200}},
             // Fits: moved in when it sticks out, never resized.
             {{r - 100, t + 10, 260, 400}, {r - 260, t + 10, 260, 400}},
             {{l, b - 10, 260, 400}, {l, b - 400, 260, 400}},
             {{l, t, W, H}, {l, t, W, H}},
             {{l + 10, t + 20, 260, 400}, {l + 10, t + 20, 260, 400}},
             {{r - 260, b - 400, 260, 400}, {r - 260, b - 400, 260, 400}},
         }) {
        // Prints the stored bounds of the failing case as x,y WxH.
        SCOPED_TRACE(testing::Message() << c.stored.x << "," << c.stored.y << " " << c.stored.width << "x"
                                        << c.stored.height);
        EXPECT_EQ(w.checkBounds(c.stored), c.expected);
    }
}

TEST_F(UIStartupTest, OnTwoScreensAWindowKeptOnTheSecondStartsThere) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Without a second screen the check cannot run, so it is skipped rather than passed.
    if (screens.size() < 2)
        GTEST_SKIP() << "needs two screens side by side (ctest runs it as test_app_two_screens)";
    const QRect second = screens[1]->availableGeometry();
    struct Case {
        int x;
        int expectedX;
    };
    // A window within the second screen keeps its x. One sticking out 160 pixels past that
    // screen's right edge moves back to second.right() + 1 - 260, not onto the primary screen.
    for (const Case c : {Case{second.x() + 40, second.x() + 40},
                         // Sticking out of the second screen: in against its own right edge.
                         {second.right() + 1 - 100, second.right() + 1 - 260}}) {
        SCOPED_TRACE(c.x);
        // A stored visible value of 0 shows the window, 30 pixels below the top of the second
        // screen.
        testsupport::writeFile(optionsFile(), optionsXml(0, 0, c.x, second.y() + 30));
        UI& w = start();
        EXPECT_EQ(w.getOptions()->getDefaultFrameBounds(), (FrameBounds{c.expectedX, second.y() + 30, 260, 400}));
        EXPECT_EQ(w.pos(), QPoint(c.expectedX, second.y() + 30));
        // The window must end up on the second screen itself.
        EXPECT_EQ(w.screen(), screens[1]);
        TearDown();
        SetUp();
    }
}

TEST_F(UIStartupTest, AbsurdStoredBoundsStartAWindowOnTheScreen) {
    // The raw XML sets width, height and y to the int maximum, with __windowVisible 0 so the
    // window is shown.
    testsupport::writeFile(optionsFile(),
                           "<Options><__frameBounds><height>2147483647</height><width>2147483647</width><x>10</x>"
                           "<y>2147483647</y></__frameBounds><__windowVisible>0</__windowVisible></Options>");
    UI& w = start();
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // Both dimensions exceed the free area, so the stored bounds become the whole of it, and the
    // window takes that position and size.
    EXPECT_EQ(w.getOptions()->getDefaultFrameBounds(),
              (FrameBounds{free.x(), free.y(), free.width(), free.height()}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), free.topLeft());
    EXPECT_EQ(w.size(), free.size());
}

TEST_F(UIStartupTest, EveryStartRewritesTheSettingsAndRotatesTheBackup) {
    const QByteArray before = optionsXml(1, 0);
    testsupport::writeFile(optionsFile(), before);
    start();
    // The options file found at start is copied byte for byte to the backup.
    EXPECT_EQ(testsupport::readFile(home.userDir() + "/veskal-options-backup.xml"), before);
    // Start-up writes the settings again, so the file no longer matches what the test wrote.
    EXPECT_NE(testsupport::readFile(optionsFile()), before);
    EXPECT_TRUE(hook) << "the shutdown hook is registered";
    EXPECT_TRUE(exits.empty());
    // started lists thread names in start order. At this point only the boot pause thread has been
    // started.
    EXPECT_EQ(started, (std::vector<QString>{"Boot Pause Thread"}));
}

TEST_F(UIStartupTest, SecondCopyIsRefusedWithoutTheHook) {
    // Holding the lock here makes the started UI the second copy.
    AppMutex first;
    ASSERT_TRUE(first.tryLock());
    testsupport::writeFile(optionsFile(), optionsXml(0, 0));
    const QByteArray before = testsupport::readFile(optionsFile());
    UI& w = start();
    // Exactly one box is shown: the information that a copy already runs, with no owner window.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].owner, nullptr);
    EXPECT_EQ(prompts.shown[0].title, "Veskal!");
    EXPECT_EQ(prompts.shown[0].text, "Veskal! is already running in your task area.");
    EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Information);
    // exits records requested exit codes. Here there is one exit, with code 1, and no shut-down
    // hook is registered.
    EXPECT_EQ(exits, (std::vector<int>{1}));
    EXPECT_FALSE(hook);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(testsupport::readFile(optionsFile()), before) << "nothing saved";
    // Frees the lock so later starts can take it.
    first.release();
}

TEST_F(UIStartupTest, UnusableTemporaryDirectoryStillStarts) {
    testsupport::writeFile(home.file("notadir"), "x");
    // TMPDIR names a regular file, so it cannot serve as the temporary directory.
    testsupport::EnvGuard tmp("TMPDIR", home.file("notadir").toUtf8());
    start();
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(hook);
    // Start-up goes on without showing any box.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(UIStartupTest, LockThatCannotBeTakenStopsTheStart) {
    // Running unguarded would let a second copy share the list; main() reports the failure.
    const QString target = home.file("elsewhere");
    ASSERT_TRUE(QDir().mkpath(home.userDir()));
    // The lock file is made a symbolic link to a path that does not exist, so the lock cannot be
    // taken.
    ASSERT_TRUE(QFile::link(target, home.userDir() + "/veskallock.mtx"));
    // The IoFailure leaves start() before the hook is registered and before any settings are read.
    EXPECT_THROW(start(), IoFailure);
    EXPECT_FALSE(hook);
    EXPECT_TRUE(exits.empty());
    EXPECT_FALSE(ui->isVisible());
    EXPECT_FALSE(QFileInfo::exists(optionsFile())) << "the settings are not even read";
    // Trying to take the lock did not create the link's target.
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(UIStartupTest, SettingsFromTheBackupAreAnnounced) {
    // A truncated options file forces the backup to be read.
    testsupport::writeFile(optionsFile(), "<Options><broken>");
    testsupport::writeFile(home.userDir() + "/veskal-options-backup.xml", optionsXml(1, 0));
    start();
    // One warning box, with no owner window, reports that the backup was used.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].owner, nullptr);
    EXPECT_EQ(prompts.shown[0].title, "Veskal!");
    EXPECT_EQ(prompts.shown[0].text,
              "A problem occurred when loading the data files.  The backup copy has been used instead.");
    EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Warning);
}

TEST_F(UIStartupTest, ShutDownRecordsVisibilityAndReleasesTheLock) {
    // show writes a stored visible value of 0 (shown) or 1, and storedState is the state written
    // before start. The expect fields are what the saved options hold after the hook.
    struct Case {
        bool show;
        bool minimise;
        int storedState;
        int expectVisible;
        int expectState;
    };
    // A window shown normal is saved as visible 0, state 0. One minimised before shut-down, or one
    // never shown, is saved as visible 1, state 0. A maximised one keeps state 1.
    for (const Case c : {Case{true, false, 0, 0, 0}, {true, true, 2, 1, 0}, {false, false, 0, 1, 0},
                         {true, false, 1, 0, 1}}) {
        SCOPED_TRACE(c.storedState);
        testsupport::writeFile(optionsFile(), optionsXml(c.show ? 0 : 1, c.storedState));
        UI& w = start();
        if (c.minimise)
            w.showMinimized();
        const QString lock = home.userDir() + "/veskallock.mtx";
        EXPECT_TRUE(QFileInfo::exists(lock));
        // Runs the shut-down hook that start-up registered.
        hook();
        const OptionsData saved = savedOptions();
        EXPECT_EQ(saved._windowVisible, c.expectVisible);
        EXPECT_EQ(saved._windowState, c.expectState);
        // The hook removes the lock file.
        EXPECT_FALSE(QFileInfo::exists(lock));
        hook = nullptr;
        TearDown();
        SetUp();
    }
}

namespace {
// Alarm times in milliseconds since the epoch: PAST is long passed and FUTURE is far ahead of any
// run.
const qint64 PAST = 1'700'000'000'000;
const qint64 FUTURE = 4'102'444'800'000;
// Three items: an open one whose alarm has passed, a completed one whose alarm has passed, and one
// with a future alarm and no text.
QByteArray storedList() {
    return ModelStore::toXml({{"open, past alarm", "text", PAST, false, 1},
                              {"done, past alarm", "", PAST, true, 2},
                              {"pending", std::nullopt, FUTURE, false, 3}});
}
} // namespace

TEST_F(UIStartupTest, QuitDuringTheBootPauseStartsNoWorker) {
    testsupport::writeFile(dataFile(), storedList());
    // A 200 ms boot pause, which the hook below interrupts.
    UI& w = start(200ms);
    const auto pending = w.getModel()->getItem(2);
    ASSERT_EQ(pending->getAlarm(), FUTURE);
    // Start-up wrote the settings once, with no backup yet: the shut-down's own save keeps
    // that file as the backup.
    const QByteArray written = testsupport::readFile(optionsFile());
    ASSERT_FALSE(QFileInfo::exists(home.userDir() + "/veskal-options-backup.xml"));
    hook();
    hook = nullptr;
    // Waits 400 ms, twice the pause, and expects no thread beyond the boot pause one. On failure
    // the message names the last thread started.
    EXPECT_FALSE(testsupport::waitUntil([&] { return startedNames().size() > 1; }, 400ms))
        << startedNames().back().toStdString();
    EXPECT_EQ(pending->getAlarmRunnable(), nullptr) << "no alarm is scheduled";
    EXPECT_EQ(testsupport::readFile(home.userDir() + "/veskal-options-backup.xml"), written)
        << "the settings are saved";
    // dataBackup holds what was loaded, so the shut-down saved the list as well.
    EXPECT_EQ(testsupport::readFile(dataBackup()), storedList()) << "so is the list";
    // The lock file is removed even though the boot pause never ended.
    EXPECT_FALSE(QFileInfo::exists(home.userDir() + "/veskallock.mtx"));
    AppMutex next;
    EXPECT_TRUE(next.tryLock()) << "the lock is free for the next start";
    next.release();
}

TEST_F(UIStartupTest, TheListIsLoadedAtStartAndSavedAtShutDown) {
    testsupport::writeFile(dataFile(), storedList());
    UI& w = start();
    TodoModel* model = w.getModel();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->getSize(), 3);
    // Item 0 is open with a past alarm, so it counts as fired straight from loading, before any
    // thread exists.
    EXPECT_TRUE(model->getItem(0)->isAlarmTriggered()) << "fired from start-up on";
    EXPECT_FALSE(model->getItem(0)->getAlarmRunnable()) << "no thread before the boot pause";
    EXPECT_TRUE(prompts.shown.empty());
    model->getItem(2)->setSummary("renamed");
    hook();
    hook = nullptr;
    // The backup holds the list as loaded, while the data file holds the renamed summary.
    EXPECT_EQ(testsupport::readFile(dataBackup()), storedList());
    const auto saved = ModelStore::fromXml(testsupport::readFile(dataFile()));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2].summary, "renamed");
    // The first item's past alarm is written back unchanged.
    EXPECT_EQ(saved[0].alarm, PAST) << "alarm values are saved as they are";
}

TEST_F(UIStartupTest, ListFromTheBackupIsAnnounced) {
    testsupport::writeFile(dataFile(), "<ModelStore><__items>");
    testsupport::writeFile(dataBackup(), storedList());
    UI& w = start();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "A problem occurred when loading the data files.  The backup copy has been used instead.");
    EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Warning);
    EXPECT_EQ(w.getModel()->getSize(), 3);
    EXPECT_EQ(startedNames(), (std::vector<QString>{"Boot Pause Thread"})) << "the box comes first";
}

TEST_F(UIStartupTest, MalformedBackupEndsStartUpAndNoListIsSavedOverTheFiles) {
    testsupport::writeFile(dataFile(), "<ModelStore><__items>");
    testsupport::writeFile(dataBackup(), "<ModelStore><oops/></ModelStore>");
    // Both files are unreadable, so start() throws LoadFailure and no model is made.
    EXPECT_THROW(start(), LoadFailure);
    EXPECT_EQ(ui->getModel(), nullptr);
    // The hook is registered before the list loads, so it must still run without a model.
    ASSERT_TRUE(hook);
    hook();
    hook = nullptr;
    // With no model, the hook overwrites neither the data file nor its backup.
    EXPECT_EQ(testsupport::readFile(dataFile()), "<ModelStore><__items>");
    EXPECT_EQ(testsupport::readFile(dataBackup()), "<ModelStore><oops/></ModelStore>");
}

TEST_F(UIStartupTest, BootPauseStartsAutosaveAndSchedulesTheStoredAlarms) {
    testsupport::writeFile(dataFile(), storedList());
    // A 10 ms boot pause, after which autosave and the alarm threads start.
    UI& w = start(10ms);
    TodoModel* model = w.getModel();
    // The completed item's past alarm is cleared to 0 once its alarm thread runs.
    ASSERT_TRUE(testsupport::waitUntil([&] { return model->getItem(1)->getAlarm() == 0; }))
        << "the completed item's past alarm is cleared when its thread fires";
    auto open = model->getItem(0)->getAlarmRunnable();
    ASSERT_TRUE(open);
    // The open item's thread fires because its alarm has passed.
    EXPECT_TRUE(testsupport::waitUntil([&] { return open->hasFired(); }));
    EXPECT_TRUE(model->getItem(2)->getAlarmRunnable());
    // Autosave is the second thread started, right after the boot pause one.
    EXPECT_EQ(startedNames().at(1), "Autosave Thread");
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return ModelStore::fromXml(testsupport::readFile(dataFile())).at(1).alarm == 0;
    })) << "the change is autosaved";
    hook();
    hook = nullptr;
    EXPECT_TRUE(model->getItem(2)->getAlarmRunnable() == nullptr) << "shut-down stops the alarm threads";
}

TEST_F(UIStartupTest, FiredItemOpensInTheListAndIsAnnounced) {
    // Last in a list longer than the window, so showing it means scrolling down to it.
    std::vector<TodoItem::Fields> stored;
    // Thirty items come before the fired one, making the list taller than the window.
    for (int i = 0; i < 30; ++i)
        stored.push_back({QString("item %1").arg(i), "", 0, false, 1});
    stored.push_back({"Dentist", "Bring the card", PAST, false, 2});
    testsupport::writeFile(dataFile(), ModelStore::toXml(stored));
    testsupport::writeFile(optionsFile(), optionsXml(0, 0));
    // A stored visible value of 0 shows the window, and the 10 ms boot pause lets the alarm
    // threads start.
    UI& w = start(10ms);
    JTrellin* list = w.getTrellin();
    const auto item = w.getModel()->getItem(30);
    EXPECT_FALSE(list->isExpanded(item.get())) << "nothing opens before the alarm thread fires";
    // Waits until the item is open and its animation has finished, so the scroll position is
    // final.
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return list->isExpanded(item.get()) && !list->isAnimating(item.get()); }));
    auto* view = dynamic_cast<TodoItemWidgets*>(item->getView());
    ASSERT_TRUE(view && view->hasBody());
    EXPECT_EQ(view->body()->editor()->storedText(), "Bring the card");
    const QWidget* title = view->plinth();
    // The summary row's rectangle, mapped into the list, must lie within the visible part.
    EXPECT_TRUE(list->visibleRect().contains(QRect(title->mapTo(list, QPoint(0, 0)), title->size())))
        << "scrolled into view";
    // notifications holds tray messages as title|message.
    EXPECT_TRUE(testsupport::waitUntil([&] { return notifications.contains("Alarm|Dentist"); }));
    EXPECT_TRUE(item->isAlarmTriggered());
}

// The sound thread sleeps while nothing rings; the hub wakes it when an alarm fires, and the
// cancel path tells it when nothing rings any more.
TEST_F(UIStartupTest, AnAlarmFiringWakesTheSleepingSoundThread) {
    testsupport::writeFile(optionsFile(), optionsXml(0, 0));
    UI& w = start(10ms);
    // The sound thread exists from start-up. Waiting for it to start means it is asleep before any
    // alarm is set.
    const auto soundThread = w.getAlarmSoundRunnable();
    ASSERT_TRUE(testsupport::waitUntil([&] { return soundThread->hasStarted(); }));
    auto item = TodoItem::create(w, "Tea");
    w.getModel()->add(item);
    // w.now() is in milliseconds, so the alarm fires 200 ms from now.
    item->setAlarm(w.now() + 200);
    EXPECT_FALSE(w.anyItemFired());
    ASSERT_TRUE(testsupport::waitUntil([&] { return sound->playCount() >= 1; })) << "the alarm was not heard";
    EXPECT_TRUE(w.anyItemFired());
    // Cancelling the alarm clears the fired state at once, on the GUI thread.
    item->setAlarm(0);
    EXPECT_FALSE(w.anyItemFired());
    // Once told that nothing rings, the sound thread closes the play it opened.
    EXPECT_TRUE(testsupport::waitUntil([&] { return sound->playCount() >= 1 && sound->play(0).closed; }));
}

namespace {
// Puts a descriptor on which unlocking fails (an O_PATH one) in place of the one holding the
// lock file, the way a descriptor closed behind the program's back would make release() fail.
bool breakLockDescriptor(const QString& lockFile) {
    // canonicalFilePath resolves links, giving the form in which the /proc/self/fd links name
    // files.
    const QByteArray target = QFileInfo(lockFile).canonicalFilePath().toLocal8Bit();
    const QDir descriptors("/proc/self/fd");
    for (const QString& name : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char link[4096];
        const QByteArray path = ("/proc/self/fd/" + name).toLocal8Bit();
        // readlink writes no terminating NUL, so the length n bounds the compare. Errors give n
        // below 0 and are skipped.
        const ssize_t n = ::readlink(path.constData(), link, sizeof link);
        if (n <= 0 || QByteArray(link, n) != target)
            continue;
        const int replacement = ::open(target.constData(), O_PATH | O_CLOEXEC);
        if (replacement < 0)
            return false;
        // dup2 puts the O_PATH descriptor under the number the lock code holds, closing the old
        // one. The temporary descriptor is then closed, since the copy remains.
        const bool replaced = ::dup2(replacement, name.toInt()) >= 0;
        ::close(replacement);
        return replaced;
    }
    // No descriptor refers to the lock file, so nothing was replaced.
    return false;
}
} // namespace

TEST_F(UIStartupTest, LockThatCannotBeReleasedIsReportedAndTheShutDownFinishes) {
    testsupport::writeFile(dataFile(), storedList());
    start();
    const QByteArray written = testsupport::readFile(optionsFile()); // by start-up
    // The swap works only while this process holds the lock through one of its own descriptors.
    ASSERT_TRUE(breakLockDescriptor(home.userDir() + "/veskallock.mtx"));
    hook();
    hook = nullptr;
    // The failed unlock is reported exactly once through errors instead of escaping the hook.
    ASSERT_EQ(errors.size(), 1) << errors.join("; ").toStdString();
    EXPECT_TRUE(errors[0].startsWith("Exception:IoFailure\n\nCannot unlock ")) << errors[0].toStdString();
    // Both backups are still written, so the failed unlock does not cut the shut-down short.
    EXPECT_EQ(testsupport::readFile(home.userDir() + "/veskal-options-backup.xml"), written);
    EXPECT_EQ(testsupport::readFile(dataBackup()), storedList());
    // Logged after the hook, this line must not reach the file, which the shut-down closed.
    ExceptionHandler::log("after the shut-down");
    const QByteArray log = testsupport::readFile(home.userDir() + "/veskal-log.txt");
    EXPECT_TRUE(log.contains(": IoFailure - Cannot unlock ")) << log.constData();
    EXPECT_FALSE(log.contains("after the shut-down")) << "the log is closed";
}

// The sound thread reads a count of fired items that the GUI thread keeps; after every change
// of a fired state it must agree with the items themselves.
TEST_F(UIStartupTest, FiredCountFollowsEveryChangeOfAFiredState) {
    testsupport::writeFile(dataFile(), storedList());
    UI& w = start(); // no boot pause: the loaded items hold no alarm threads
    TodoModel* model = w.getModel();
    // Recomputes the fired state from the items themselves, for comparison with anyItemFired().
    const auto walk = [model] {
        for (int i = 0; i < model->getSize(); ++i)
            if (model->getItem(i)->isAlarmTriggered())
                return true;
        return false;
    };
    const auto item = [model](int i) { return model->getItem(i); };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool fired;
    };
    std::shared_ptr<TodoItem> imported;
    // The steps run in order on the same list. Once item 0 is deleted, item(0) is the completed
    // item with a past alarm. Un-completing it in the last step makes it fire, because without a
    // boot pause no thread has cleared that alarm.
    const Step steps[] = {
        {"loaded fired", [] {}, true},
        {"completed without a thread", [&] { item(0)->toggleCompletedStatus(); }, false},
        {"completed again: fired again", [&] { item(0)->toggleCompletedStatus(); }, true},
        {"deleted without a thread", [&] { model->deleteItem(item(0)); }, false},
        {"imported with a past alarm",
         [&] {
             imported = TodoItem::create(w, "imported", "", PAST, false);
             model->add(imported);
             // Scheduling a past alarm fires it before the step's check.
             imported->scheduleAlarm();
         },
         true},
        {"snoozed", [&] { imported->snooze(); }, false},
        {"set in the past", [&] { imported->setAlarm(PAST); }, true},
        {"cancelled", [&] { imported->setAlarm(0); }, false},
        {"un-completed with a past alarm", [&] { item(0)->toggleCompletedStatus(); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(walk(), s.fired);
        // The count kept for the sound thread must match the walk after every step.
        EXPECT_EQ(w.anyItemFired(), walk());
    }
}
