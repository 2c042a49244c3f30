#include "app/AppMutex.h"
#include "model/ModelStore.h"
#include "model/StoppableRunnable.h"
#include "model/TodoItem.h"
#include "model/TodoItemAlarmRunnable.h"
#include "utils/core/Failure.h"

#include "UITestFixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

class UIStartupTest : public UITestFixture {};

TEST_F(UIStartupTest, WindowFollowsTheStoredSettings) {
    struct Case {
        int visible;
        int state;
        bool shown;
        Qt::WindowState expected;
    };
    for (const Case c : {Case{1, 0, false, Qt::WindowNoState}, {0, 0, true, Qt::WindowNoState},
                         {0, 1, true, Qt::WindowMaximized}, {0, 2, true, Qt::WindowMinimized}}) {
        SCOPED_TRACE(c.visible * 10 + c.state);
        testsupport::writeFile(optionsFile(), optionsXml(c.visible, c.state));
        UI& w = start();
        EXPECT_EQ(w.isVisible(), c.shown);
        EXPECT_TRUE(w.windowState() & c.expected || c.expected == Qt::WindowNoState);
        EXPECT_EQ(w.windowTitle(), "Veskal!");
        EXPECT_FALSE(w.windowIcon().isNull());
        TearDown();
        SetUp();
    }
}

TEST_F(UIStartupTest, BoundsAreMovedOntoTheScreenAndStored) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    testsupport::writeFile(optionsFile(), optionsXml(1, 0, 5000, -30));
    UI& w = start();
    const FrameBounds stored = w.getOptions()->getDefaultFrameBounds();
    EXPECT_EQ(stored.x, free.right() + 1 - 260);
    EXPECT_EQ(stored.y, free.top());
    EXPECT_EQ(w.pos(), QPoint(stored.x, stored.y));
    EXPECT_EQ(w.size(), QSize(260, 400));
}

TEST_F(UIStartupTest, CheckBoundsAlignsOversizedWindowsWithTheRightAndBottomEdges) {
    UI& w = start();
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const FrameBounds big = w.checkBounds({-50, -50, free.width() + 100, free.height() + 100});
    EXPECT_EQ(big.x, free.right() + 1 - (free.width() + 100));
    EXPECT_EQ(big.y, free.bottom() + 1 - (free.height() + 100));
    EXPECT_EQ(big.width, free.width() + 100);
}

TEST_F(UIStartupTest, EveryStartRewritesTheSettingsAndRotatesTheBackup) {
    const QByteArray before = optionsXml(1, 0);
    testsupport::writeFile(optionsFile(), before);
    start();
    EXPECT_EQ(testsupport::readFile(home.userDir() + "/veskal-options-backup.xml"), before);
    EXPECT_NE(testsupport::readFile(optionsFile()), before);
    EXPECT_TRUE(hook) << "the shutdown hook is registered";
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(started, (std::vector<QString>{"Boot Pause Thread"}));
}

TEST_F(UIStartupTest, SecondCopyIsRefusedWithoutTheHook) {
    AppMutex first;
    ASSERT_TRUE(first.tryLock());
    testsupport::writeFile(optionsFile(), optionsXml(0, 0));
    const QByteArray before = testsupport::readFile(optionsFile());
    UI& w = start();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].owner, nullptr);
    EXPECT_EQ(prompts.shown[0].title, "Veskal!");
    EXPECT_EQ(prompts.shown[0].text, "Veskal! is already running in your task area.");
    EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Information);
    EXPECT_EQ(exits, (std::vector<int>{1}));
    EXPECT_FALSE(hook);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(testsupport::readFile(optionsFile()), before) << "nothing saved";
    first.release();
}

TEST_F(UIStartupTest, UnusableTemporaryDirectoryStillStarts) {
    testsupport::writeFile(home.file("notadir"), "x");
    testsupport::EnvGuard tmp("TMPDIR", home.file("notadir").toUtf8());
    start();
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(hook);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(UIStartupTest, SettingsFromTheBackupAreAnnounced) {
    testsupport::writeFile(optionsFile(), "<Options><broken>");
    testsupport::writeFile(home.userDir() + "/veskal-options-backup.xml", optionsXml(1, 0));
    start();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].owner, nullptr);
    EXPECT_EQ(prompts.shown[0].title, "Veskal!");
    EXPECT_EQ(prompts.shown[0].text,
              "A problem occurred when loading the data files.  The backup copy has been used instead.");
    EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Warning);
}

TEST_F(UIStartupTest, ShutDownRecordsVisibilityAndReleasesTheLock) {
    struct Case {
        bool show;
        bool minimise;
        int storedState;
        int expectVisible;
        int expectState;
    };
    for (const Case c : {Case{true, false, 0, 0, 0}, {true, true, 2, 1, 0}, {false, false, 0, 1, 0},
                         {true, false, 1, 0, 1}}) {
        SCOPED_TRACE(c.storedState);
        testsupport::writeFile(optionsFile(), optionsXml(c.show ? 0 : 1, c.storedState));
        UI& w = start();
        if (c.minimise)
            w.showMinimized();
        const QString lock = home.path() + "/tmp/veskallock.mtx";
        EXPECT_TRUE(QFileInfo::exists(lock));
        hook();
        const OptionsData saved = savedOptions();
        EXPECT_EQ(saved._windowVisible, c.expectVisible);
        EXPECT_EQ(saved._windowState, c.expectState);
        EXPECT_FALSE(QFileInfo::exists(lock));
        hook = nullptr;
        TearDown();
        SetUp();
    }
}

TEST_F(UIStartupTest, QuitDuringTheBootPauseStartsNoWorker) {
    UI& w = start(200ms);
    (void)w;
    hook();
    hook = nullptr;
    QThread::msleep(0);
    EXPECT_FALSE(testsupport::waitUntil([&] { return startedNames().size() > 1; }, 400ms));
    EXPECT_TRUE(QFileInfo::exists(dataFile())) << "the list is saved all the same";
}

namespace {
const qint64 PAST = 1'700'000'000'000;
const qint64 FUTURE = 4'102'444'800'000;
QByteArray storedList() {
    return ModelStore::toXml({{"open, past alarm", "text", PAST, false, 1},
                              {"done, past alarm", "", PAST, true, 2},
                              {"pending", std::nullopt, FUTURE, false, 3}});
}
} // namespace

TEST_F(UIStartupTest, TheListIsLoadedAtStartAndSavedAtShutDown) {
    testsupport::writeFile(dataFile(), storedList());
    UI& w = start();
    TodoModel* model = w.getModel();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->getSize(), 3);
    EXPECT_TRUE(model->getItem(0)->isAlarmTriggered()) << "fired from start-up on";
    EXPECT_FALSE(model->getItem(0)->getAlarmRunnable()) << "no thread before the boot pause";
    EXPECT_TRUE(prompts.shown.empty());
    model->getItem(2)->setSummary("renamed");
    hook();
    hook = nullptr;
    EXPECT_EQ(testsupport::readFile(dataBackup()), storedList());
    const auto saved = ModelStore::fromXml(testsupport::readFile(dataFile()));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2].summary, "renamed");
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
    EXPECT_THROW(start(), LoadFailure);
    EXPECT_EQ(ui->getModel(), nullptr);
    ASSERT_TRUE(hook);
    hook();
    hook = nullptr;
    EXPECT_EQ(testsupport::readFile(dataFile()), "<ModelStore><__items>");
    EXPECT_EQ(testsupport::readFile(dataBackup()), "<ModelStore><oops/></ModelStore>");
}

TEST_F(UIStartupTest, BootPauseStartsAutosaveAndSchedulesTheStoredAlarms) {
    testsupport::writeFile(dataFile(), storedList());
    UI& w = start(10ms);
    TodoModel* model = w.getModel();
    ASSERT_TRUE(testsupport::waitUntil([&] { return model->getItem(1)->getAlarm() == 0; }))
        << "the completed item's past alarm is cleared when its thread fires";
    auto open = model->getItem(0)->getAlarmRunnable();
    ASSERT_TRUE(open);
    EXPECT_TRUE(testsupport::waitUntil([&] { return open->hasFired(); }));
    EXPECT_TRUE(model->getItem(2)->getAlarmRunnable());
    EXPECT_EQ(startedNames().at(1), "Autosave Thread");
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return ModelStore::fromXml(testsupport::readFile(dataFile())).at(1).alarm == 0;
    })) << "the change is autosaved";
    hook();
    hook = nullptr;
    EXPECT_TRUE(model->getItem(2)->getAlarmRunnable() == nullptr) << "shut-down stops the alarm threads";
}
