// The autosave thread against a scripted model, and the real list saved while it changes.
#include "model/AutoSaveRunnable.h"
#include "model/ExceptionHandler.h"
#include "model/ModelStore.h"
#include "model/Saveable.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"
#include "utils/core/Failure.h"

#include "FakeModelHost.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A Saveable the test scripts: the test sets flag, and save clears it, counts the save, then runs
// onSave, which can throw or report a failure. The fields are atomic because the autosave thread
// reads them while the test thread writes.
class ScriptedModel : public Saveable {
public:
    bool isModified() const override {
        // checks is mutable so the const isModified can count calls; nextPass uses this count to
        // detect that a pass has finished.
        ++checks;
        return flag;
    }
    void save() override {
        flag = false;
        ++saves;
        if (onSave)
            onSave();
    }
    std::atomic<bool> flag{false};
    mutable std::atomic<int> checks{0};
    std::atomic<int> saves{0};
    std::function<void()> onSave;
};

class AutoSaveRunnableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ExceptionHandler::resetForTests();
        // The user directory must exist so that the failure log can be written there.
        QDir().mkpath(home.userDir());
    }
    void TearDown() override {
        // The thread is stopped, and its end awaited, before the fixture's model is destroyed.
        if (runnable) {
            runnable->stopThread();
            EXPECT_TRUE(testsupport::waitUntil([&] { return runnable->hasEnded(); }));
        }
        ExceptionHandler::closeLog();
        ExceptionHandler::resetForTests();
    }
    // A long interval: the pauses end only when the test wakes the thread.
    void start(std::chrono::milliseconds interval = 10min) {
        runnable = std::make_shared<AutoSaveRunnable>(model, interval);
        ThreadGroup::start(runnable);
    }
    // Ends the current pause and waits for the following check.
    void nextPass() {
        // The count is read before waking the thread, so a check that had already been counted
        // cannot satisfy the wait.
        const int before = model.checks;
        runnable->wake();
        ASSERT_TRUE(testsupport::waitUntil([&] { return model.checks > before; }));
    }
    // The failures reported so far (one log line each).
    QStringList reported() const {
        // Each reported failure is one log line; when no log file exists the list is empty.
        const QString path = home.userDir() + "/veskal-log.txt";
        if (!QFileInfo::exists(path))
            return {};
        return QString::fromUtf8(testsupport::readFile(path)).split('\n', Qt::SkipEmptyParts);
    }

    testsupport::TempHome home;
    ScriptedModel model;
    std::shared_ptr<AutoSaveRunnable> runnable;
};

} // namespace

TEST_F(AutoSaveRunnableTest, FirstCheckIsImmediate) {
    // The flag is set before starting, and the interval is ten minutes, so the save can only come
    // from the first check, which happens before any pause.
    model.flag = true;
    start();
    EXPECT_EQ(runnable->name(), "Autosave Thread");
    EXPECT_TRUE(testsupport::waitUntil([&] { return model.saves == 1; }));
}

TEST_F(AutoSaveRunnableTest, ManyChangesWithinOnePauseMakeOneSave) {
    start();
    // Once the first check is counted, the thread is in its pause before the flag is set.
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.checks == 1; }));
    // Setting the flag ten times leaves one modified state. Of the three passes that follow, the
    // first saves and the other two find the flag clear, so there is one save.
    for (int i = 0; i < 10; ++i)
        model.flag = true;
    nextPass();
    nextPass();
    nextPass();
    EXPECT_EQ(model.saves, 1);
}

TEST_F(AutoSaveRunnableTest, PausesFollowEachOther) {
    // A 5 ms interval lets passes follow each other without the test waking the thread.
    start(5ms);
    EXPECT_TRUE(testsupport::waitUntil([&] { return model.checks >= 3; }));
    model.flag = true;
    EXPECT_TRUE(testsupport::waitUntil([&] { return model.saves == 1; }));
}

TEST_F(AutoSaveRunnableTest, StopDuringThePauseEndsWithoutAnotherSave) {
    start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.checks == 1; }));
    model.flag = true;
    // The flag is still set when the stop comes. The 2 second bound shows that stopping ends the
    // ten-minute pause instead of waiting it out.
    runnable->stopThread();
    EXPECT_TRUE(testsupport::waitUntil([&] { return runnable->hasEnded(); }, 2s));
    EXPECT_EQ(model.saves, 0);
}

TEST_F(AutoSaveRunnableTest, UnexpectedFailureIsReportedOnceAndEndsAutosave) {
    // The exception leaves save and reaches the runnable. One log line is expected and the thread
    // ends, so setting the flag again afterwards leaves saves at 1.
    model.onSave = [] { throw std::runtime_error("mapping broke"); };
    model.flag = true;
    start(5ms);
    ASSERT_TRUE(testsupport::waitUntil([&] { return runnable->hasEnded(); }));
    model.flag = true;
    ASSERT_EQ(reported().size(), 1);
    EXPECT_TRUE(reported()[0].endsWith("runtime_error - mapping broke"));
    EXPECT_EQ(model.saves, 1);
}

TEST_F(AutoSaveRunnableTest, SaveThatReportsItsOwnFailureKeepsAutosaveGoing) {
    // Here the failure is reported inside save, which then returns normally, so the thread keeps
    // running; each of the two saves adds one log line.
    model.onSave = [] { ExceptionHandler::handle(IoFailure(QStringLiteral("disk full"))); };
    model.flag = true;
    start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.saves == 1; }));
    model.flag = true;
    nextPass();
    EXPECT_TRUE(testsupport::waitUntil([&] { return model.saves == 2 && reported().size() == 2; }));
    EXPECT_FALSE(runnable->hasEnded());
}

// A real list in a home of its own.
class AutoSaveWithTheList : public ::testing::Test {
protected:
    AutoSaveWithTheList() {
        QDir().mkpath(home.userDir());
        // Setting modelPointer lets host.model() return the list under test, which is constructed
        // after the host because of member order.
        host.modelPointer = &model;
    }
    testsupport::TempHome home;
    FakeModelHost host;
    TodoModel model{host};
};

// The list changes on one thread while the autosave thread writes it and another counts it.
TEST_F(AutoSaveWithTheList, SavesWhileTheListAndItsItemsChange) {
    // Twenty items now, plus one added at each i that is a multiple of 1000 (0 to 9000, ten in
    // all), gives the 30 stored entries checked below.
    for (int i = 0; i < 20; ++i)
        model.add(TodoItem::create(host, QString("item %1").arg(i)));
    auto item = model.getItem(0);

    auto autosave = std::make_shared<AutoSaveRunnable>(model, 1ms);
    ThreadGroup::start(autosave);
    std::atomic<bool> done{false};
    // A third thread keeps reading statistics while the list changes and the autosave thread
    // writes.
    std::thread counter([&] {
        while (!done)
            (void)model.getStats();
    });
    QString text;
    for (int i = 0; i < 10000; ++i) {
        text += QChar(u'a' + i % 26);
        item->textChanged(text);
        if (i % 1000 == 0) {
            model.add(TodoItem::create(host, QString("added %1").arg(i)));
            // The first item is moved to the end each time, so item 0's final index is looked up
            // with indexOfItem instead of being assumed.
            model.move(0, model.getSize() - 1);
            // The alarm is set a minute past the host clock, offset by i, so each one is
            // different.
            model.getItem(1)->setAlarm(host.now() + 60'000 + i);
        }
    }
    done = true;
    counter.join();
    autosave->stopThread();
    ASSERT_TRUE(testsupport::waitUntil([&] { return autosave->hasEnded(); }));
    // A final save after the thread has ended makes the file hold the list's last state, whatever
    // the autosave's last write contained.
    model.save();
    host.stopThreads();

    const auto stored = ModelStore::fromXml(testsupport::readFile(home.userDir() + "/veskal-data.xml"));
    ASSERT_EQ(stored.size(), 30u);
    const int at = model.indexOfItem(item.get());
    EXPECT_EQ(stored[std::size_t(at)].summary, "item 0");
    EXPECT_TRUE(stored[std::size_t(at)].text == text);
}

TEST_F(AutoSaveWithTheList, ChangeIsWrittenSoonAfter) {
    // The short interval means the added item should reach the file without any explicit save.
    auto autosave = std::make_shared<AutoSaveRunnable>(model, 20ms);
    ThreadGroup::start(autosave);
    model.add(TodoItem::create(host, "written by autosave"));
    const QString file = home.userDir() + "/veskal-data.xml";
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return QFileInfo::exists(file) && testsupport::readFile(file).contains("written by autosave"); }));
    autosave->stopThread();
    EXPECT_TRUE(testsupport::waitUntil([&] { return autosave->hasEnded(); }));
}
