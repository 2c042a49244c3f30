#include "app/AppMutex.h"
#include "app/UI.h"
#include "model/ExceptionHandler.h"
#include "model/Options.h"
#include "model/StoppableRunnable.h"
#include "model/ThreadGroup.h"

#include "FakePrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

QByteArray optionsXml(int visible, int state, int x = 10, int y = 10) {
    return "<Options><__frameBounds><height>400</height><width>260</width><x>" + QByteArray::number(x) + "</x><y>" +
           QByteArray::number(y) + "</y></__frameBounds><__windowState>" + QByteArray::number(state) +
           "</__windowState><__windowVisible>" + QByteArray::number(visible) + "</__windowVisible></Options>";
}

class UIStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options::resetForTests();
        ExceptionHandler::resetForTests();
        ExceptionHandler::setPresenter([this](const QString& t, const QString& m) { errors << t + ":" + m; });
        QDir().mkpath(home.userDir());
    }
    void TearDown() override {
        if (ui && hook)
            ui->shuttingDown(); // releases the lock
        ui.reset();
        ExceptionHandler::setPresenter(nullptr);
        ExceptionHandler::closeLog();
        ExceptionHandler::resetForTests();
        Options::resetForTests();
    }

    UI& start(std::chrono::milliseconds bootDelay = 10min) {
        UI::Services s;
        s.prompts = &prompts;
        s.bootPauseDelay = bootDelay;
        s.exit = [this](int status) { exits.push_back(status); };
        s.registerHook = [this](std::function<void()> h) { hook = std::move(h); };
        s.startThread = [this](const std::shared_ptr<StoppableRunnable>& r) {
            started.push_back(r->name());
            ThreadGroup::start(r);
        };
        ui = std::make_unique<UI>(s);
        ui->init();
        return *ui;
    }
    QString optionsFile() const { return home.userDir() + "/veskal-options.xml"; }
    OptionsData savedOptions() const {
        return OptionsData::fromXml(testsupport::readFile(optionsFile()), QSize(1024, 768));
    }

    testsupport::TempHome home;
    FakePrompts prompts;
    std::vector<int> exits;
    std::function<void()> hook;
    std::vector<QString> started;
    QStringList errors;
    std::unique_ptr<UI> ui;
};

} // namespace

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
    EXPECT_FALSE(testsupport::waitUntil([&] { return started.size() > 1; }, 400ms));
}
