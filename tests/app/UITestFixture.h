#pragma once
// A main window started the way the program starts it, in a home of its own, with fake
// boxes, launcher, picker, tray notifications and process exit.
#include "app/UI.h"
#include "jcalvex/DateTimeChooser.h"
#include "model/ExceptionHandler.h"
#include "model/Options.h"
#include "model/StoppableRunnable.h"
#include "model/ThreadGroup.h"
#include "model/TodoModel.h"
#include "utils/DesktopLauncher.h"
#include "utils/core/Failure.h"

#include "../actions/FakeFileChooser.h"
#include "FakePcmOutput.h"
#include "FakePrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <mutex>

using namespace std::chrono_literals;

// Records every file opened and URL browsed. It throws only after recording, and only when failure
// is set, so a test can check both the request and the error box that follows.
class FakeLauncher : public DesktopLauncher {
public:
    void open(const QString& file) override {
        opened << file;
        if (failure)
            throw IoFailure(*failure);
    }
    void browse(const QUrl& url) override {
        browsed << url.toString();
        if (failure)
            throw IoFailure(*failure);
    }
    QStringList opened;
    QStringList browsed;
    std::optional<QString> failure;
};

// Logs each call with its arguments in asked and returns answer, which stays empty unless a test
// sets it.
class FakeChooser : public DateTimeChooser {
public:
    std::optional<qint64> showSingleSelectionWithTime(QWidget* target, std::optional<qint64> instant,
                                                      int position) override {
        asked.push_back({target, instant, position});
        return answer;
    }
    struct Asked {
        QWidget* target;
        std::optional<qint64> instant;
        int position;
    };
    std::vector<Asked> asked;
    std::optional<qint64> answer;
};

// Writes a minimal options file with a 260x400 frame at (x, y). The state and visibility numbers
// go in as given; for example, optionsXml(1, 0) yields windowVisible 1, windowState 0 at (10, 10).
inline QByteArray optionsXml(int visible, int state, int x = 10, int y = 10) {
    return "<Options><__frameBounds><height>400</height><width>260</width><x>" + QByteArray::number(x) + "</x><y>" +
           QByteArray::number(y) + "</y></__frameBounds><__windowState>" + QByteArray::number(state) +
           "</__windowState><__windowVisible>" + QByteArray::number(visible) + "</__windowVisible></Options>";
}

class UITestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Options::resetForTests();
        TodoModel::resetForTests();
        ExceptionHandler::resetForTests();
        // Error boxes become "title:message" entries instead of dialogs, so a test can assert that
        // none appeared.
        ExceptionHandler::setPresenter([this](const QString& t, const QString& m) { errors << t + ":" + m; });
        // The user directory has to exist before start(), because tests write options and log
        // files into it first.
        QDir().mkpath(home.userDir());
    }
    void TearDown() override {
        // Without a registered hook the window never took the shutdown path, so shuttingDown is
        // skipped. When it does run, it comes before the wait below, which could otherwise time
        // out on workers still running.
        if (ui && hook)
            ui->shuttingDown(); // releases the lock, stops the workers
        // Every runnable handed to startThread must end; the failure message names the one that
        // did not.
        for (const auto& r : runnables)
            EXPECT_TRUE(testsupport::waitUntil([&r] { return r->hasEnded(); })) << r->name().toStdString();
        runnables.clear();
        // The window is destroyed while the presenter and log are still in place, and only then
        // are they cleared and the singletons reset.
        ui.reset();
        ExceptionHandler::setPresenter(nullptr);
        ExceptionHandler::closeLog();
        ExceptionHandler::resetForTests();
        Options::resetForTests();
        TodoModel::resetForTests();
    }

    // bootDelay defaults to ten minutes, so the boot pause never comes due within a test unless a
    // shorter delay is passed.
    UI& start(std::chrono::milliseconds bootDelay = 10min) {
        UI::Services s;
        s.prompts = &prompts;
        s.bootPauseDelay = bootDelay;
        s.exit = [this](int status) { exits.push_back(status); };
        s.registerHook = [this](std::function<void()> h) { hook = std::move(h); };
        // started is guarded by startedMutex because startedNames copies it under the same lock.
        // The runnable itself is kept so TearDown can wait for it to end.
        s.startThread = [this](const std::shared_ptr<StoppableRunnable>& r) {
            {
                std::lock_guard lock(startedMutex);
                started.push_back(r->name());
                runnables.push_back(r);
            }
            ThreadGroup::start(r);
        };
        // A 20 ms autosave interval makes saved files appear on disk soon after a change.
        s.autosaveInterval = 20ms;
        s.trayAvailable = [this] { return trayHost; };
        s.trayNotifier = [this](const QString& title, const QString& message) {
            notifications << title + "|" + message;
        };
        s.trayAlertDelay = trayAlertDelay;
        s.launcher = &launcher;
        // Every sound output made shares the one FakePcmState that the test holds.
        s.soundOutput = [this] { return std::make_unique<FakePcmOutput>(sound); };
        s.picker = &picker;
        s.fileChooser = &fileChooser;
        // adjustServices runs last, so it can replace or clear any fake set above.
        if (adjustServices)
            adjustServices(s);
        ui = std::make_unique<UI>(s);
        ui->init();
        return *ui;
    }
    QString optionsFile() const { return home.userDir() + "/veskal-options.xml"; }
    QString dataFile() const { return home.userDir() + "/veskal-data.xml"; }
    QString dataBackup() const { return home.userDir() + "/veskal-data-backup.xml"; }
    std::vector<QString> startedNames() {
        std::lock_guard lock(startedMutex);
        return started;
    }
    // Reads what was written to disk rather than the live Options, passing a 1024x768 screen size
    // to the parser.
    OptionsData savedOptions() const {
        return OptionsData::fromXml(testsupport::readFile(optionsFile()), QSize(1024, 768));
    }

    testsupport::TempHome home;
    FakePrompts prompts;
    FakeLauncher launcher;
    FakeChooser picker;
    FakeFileChooser fileChooser;
    std::shared_ptr<FakePcmState> sound = std::make_shared<FakePcmState>();
    bool trayHost = true;
    std::chrono::milliseconds trayAlertDelay = 10min;
    QStringList notifications;
    std::vector<int> exits;
    std::function<void()> hook;
    std::mutex startedMutex;
    std::vector<QString> started;
    std::vector<std::shared_ptr<StoppableRunnable>> runnables;
    QStringList errors;
    // Changes the services start() gives the window, just before it is made.
    std::function<void(UI::Services&)> adjustServices;
    std::unique_ptr<UI> ui;
};
