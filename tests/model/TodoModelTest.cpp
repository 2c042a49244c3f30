// The list: order, announcements, counts, and the data file with its backup.
#include "model/ExceptionHandler.h"
#include "model/ListTodoModel.h"
#include "model/ModelStore.h"
#include "model/TodoItem.h"
#include "model/TodoItemAlarmRunnable.h"
#include "model/StoredFile.h"
#include "model/TodoModel.h"
#include "utils/core/Failure.h"

#include "FakeModelHost.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <future>
#include <cerrno>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The data file as the program writes it: escaping, a TAB and continuation lines at column 0,
// CR LF, non-BMP text, a pending alarm in 2100, a completed item with a past alarm, an item
// without summary or text whose creation time is 0, and an open item with a past alarm.
const QByteArray SAMPLE = R"(<ModelStore>
  <__items>
    <TodoItem serialization="custom">
      <TodoItem>
        <default>
          <__alarm>0</__alarm>
          <__completed>false</__completed>
          <__start>1733011200000</__start>
          <__summary>Buy milk &amp; eggs &lt;2 dozen&gt;</__summary>
          <__text>Shop on &quot;Main St&quot;
Ask for Tom&apos;s list
	(tab-indented line)</__text>
        </default>
      </TodoItem>
    </TodoItem>
    <TodoItem serialization="custom">
      <TodoItem>
        <default>
          <__alarm>4102444800000</__alarm>
          <__completed>false</__completed>
          <__start>1733097600000</__start>
          <__summary>Call Zoë re: €200 invoice — urgent 📞</__summary>
          <__text>line one&#x0D;
line two</__text>
        </default>
      </TodoItem>
    </TodoItem>
    <TodoItem serialization="custom">
      <TodoItem>
        <default>
          <__alarm>1700000000000</__alarm>
          <__completed>true</__completed>
          <__start>1699990000000</__start>
          <__summary>Renew passport</__summary>
          <__text></__text>
        </default>
      </TodoItem>
    </TodoItem>
    <TodoItem serialization="custom">
      <TodoItem>
        <default>
          <__alarm>0</__alarm>
          <__completed>false</__completed>
          <__start>0</__start>
        </default>
      </TodoItem>
    </TodoItem>
    <TodoItem serialization="custom">
      <TodoItem>
        <default>
          <__alarm>1700000000000</__alarm>
          <__completed>false</__completed>
          <__start>1733011200000</__start>
          <__summary>Dentist &gt; 3pm</__summary>
          <__text>Bring card</__text>
        </default>
      </TodoItem>
    </TodoItem>
  </__items>
</ModelStore>)";

const QByteArray EMPTY = "<ModelStore>\n  <__items/>\n</ModelStore>";

QByteArray oneItem(const QString& summary) {
    return ModelStore::toXml({TodoItem::Fields{summary, "", 0, false, 1}});
}

// The real file system, with a hook before the new document is written and backups that
// cannot be read (reading is used only to copy the previous file to the backup).
class HookedOps : public FileOps {
public:
    void write(const TempFile& file, const QByteArray& bytes) override {
        if (beforeWrite)
            beforeWrite();
        FileOps::write(file, bytes);
    }
    QByteArray readAll(const QString& path) override {
        if (failReads)
            throw IoFailure(path + " (Input/output error)");
        return FileOps::readAll(path);
    }
    std::function<void()> beforeWrite;
    bool failReads = false;
};

class TodoModelTest : public ::testing::Test, public TrellinChangeListener {
protected:
    void SetUp() override {
        TodoModel::resetForTests();
        ExceptionHandler::resetForTests();
        ExceptionHandler::setPresenter([this](const QString&, const QString& text) { boxes << text; });
        boxes.clear();
        QDir().mkpath(home.userDir());
    }
    void TearDown() override {
        host.stopThreads();
        host.modelPointer = nullptr;
        ExceptionHandler::setPresenter(nullptr);
        ExceptionHandler::closeLog();
        ExceptionHandler::resetForTests();
        TodoModel::resetForTests();
    }

    TodoModel& load() {
        model = std::make_unique<TodoModel>(host);
        host.modelPointer = model.get();
        model->addChangeListener(this);
        return *model;
    }
    void stateChanged(const TrellinChangeEvent& e) override {
        EXPECT_EQ(e.getModel(), static_cast<TrellinModel*>(model.get()));
        // Listeners read the list at once, as the folding list does: the lock must be free.
        (void)model->getTrellinItemCount();
        announcements << (model->isModified() ? "changed, modified" : "changed");
    }
    // A fresh run for the next case of a table: no log, and an empty folder of this name.
    QString startOverWithAnEmptyFolder(const QString& name) {
        TearDown();
        SetUp();
        QFile::remove(home.userDir() + "/veskal-log.txt");
        const QString folder = home.file(name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    }
    QStringList summaries() const {
        QStringList out;
        for (int i = 0; i < model->getSize(); ++i)
            out << model->getItem(i)->getSummary().value_or("-");
        return out;
    }
    TodoModel& loadAbcd() {
        QFile::remove(mainFile());
        load();
        for (const char* s : {"a", "b", "c", "d"})
            model->add(TodoItem::create(host, s));
        model->save();
        announcements.clear();
        return *model;
    }
    QString mainFile() const { return home.userDir() + "/veskal-data.xml"; }
    QString backupFile() const { return home.userDir() + "/veskal-data-backup.xml"; }
    QString log() const {
        ExceptionHandler::closeLog();
        const QString path = home.userDir() + "/veskal-log.txt";
        return QFileInfo::exists(path) ? QString::fromUtf8(readFile(path)) : QString();
    }
    QStringList unreadableCopies() const {
        return QDir(home.userDir()).entryList({"veskal-data-unreadable-*.xml"}, QDir::Files);
    }
    QStringList replacedCopies() const {
        return QDir(home.userDir()).entryList({"veskal-data-replaced-*.xml"}, QDir::Files);
    }

    testsupport::TempHome home;
    FakeModelHost host;
    std::unique_ptr<TodoModel> model;
    QStringList announcements;
    QStringList boxes;
};

} // namespace

TEST_F(TodoModelTest, MoveTakesTheFinalIndex) {
    struct Case {
        int from, to;
        QStringList expected;
    };
    for (const Case& c : {Case{0, 2, {"b", "c", "a", "d"}}, {3, 0, {"d", "a", "b", "c"}}, {1, 1, {"a", "b", "c", "d"}}}) {
        SCOPED_TRACE(QString("%1 -> %2").arg(c.from).arg(c.to).toStdString());
        loadAbcd();
        model->move(c.from, c.to);
        EXPECT_EQ(summaries(), c.expected);
        EXPECT_EQ(announcements, QStringList{"changed"}) << "announced, then marked";
        EXPECT_TRUE(model->isModified());
    }
}

TEST_F(TodoModelTest, IndexesOutsideTheListThrowAndChangeNothing) {
    loadAbcd();
    EXPECT_THROW(model->getItem(-1), std::out_of_range);
    EXPECT_THROW(model->getItem(4), std::out_of_range);
    EXPECT_THROW(model->getTrellinItem(4), std::out_of_range);
    EXPECT_THROW(model->move(4, 0), std::out_of_range);
    EXPECT_THROW(model->move(0, 4), std::out_of_range);
    EXPECT_THROW(model->move(-1, 0), std::out_of_range);
    EXPECT_EQ(summaries(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_TRUE(announcements.isEmpty());
    EXPECT_FALSE(model->isModified());
}

TEST_F(TodoModelTest, AddAndDeleteAnnounceAndMark) {
    loadAbcd();
    auto e = TodoItem::create(host, "e");
    model->add(e);
    EXPECT_EQ(summaries(), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(model->indexOfItem(e.get()), 4);
    EXPECT_EQ(model->getTrellinItem(4), e.get());
    model->save();
    model->deleteItem(model->getItem(1));
    EXPECT_EQ(summaries(), (QStringList{"a", "c", "d", "e"}));
    model->save();
    auto stranger = TodoItem::create(host, "a"); // equal text, another item
    model->deleteItem(stranger);
    EXPECT_EQ(summaries(), (QStringList{"a", "c", "d", "e"}));
    EXPECT_EQ(model->indexOfItem(stranger.get()), -1);
    EXPECT_EQ(announcements, (QStringList{"changed", "changed", "changed"}));
    EXPECT_TRUE(model->isModified()) << "an item that was not in the list still marks";
    const ListTodoModel list(*model);
    EXPECT_EQ(list.getSize(), 4);
    EXPECT_EQ(list.getElementAt(3), e);
}

TEST_F(TodoModelTest, DeletingARingingItemStopsItsAlarmFirst) {
    load();
    auto item = TodoItem::create(host, "ringing");
    model->add(item);
    item->setAlarm(host.now() - 1);
    ASSERT_TRUE(host.runWhenQueued());
    auto runnable = item->getAlarmRunnable();
    int indexWhenCancelling = -2;
    bool firedWhenCancelling = true;
    host.onCancelling = [&] {
        indexWhenCancelling = model->indexOfItem(item.get());
        firedWhenCancelling = item->isAlarmTriggered();
    };
    model->deleteItem(item);
    EXPECT_EQ(indexWhenCancelling, 0) << "the hub is told while the item is still listed";
    EXPECT_FALSE(firedWhenCancelling) << "the alarm is cleared before, so the sound can stop";
    EXPECT_TRUE(runnable->isStopped());
    EXPECT_EQ(item->getAlarm(), 0);
    EXPECT_EQ(model->getSize(), 0);
}

TEST_F(TodoModelTest, StatsCountItemsCompletedOpenAlarmsAndFired) {
    writeFile(mainFile(), SAMPLE);
    load();
    const ModelStats stats = model->getStats();
    EXPECT_EQ(stats.getTotalItems(), 5);
    EXPECT_EQ(stats.getTotalCompleted(), 1);
    EXPECT_EQ(stats.getTotalAlarms(), 2) << "the pending and the fired one, not the completed one";
    EXPECT_EQ(stats.getTotalTriggeredAlarms(), 1);
}

// The counts are kept as items join, leave and change (an import would otherwise count the
// whole list after every item): after any change they must agree with the items themselves.
TEST_F(TodoModelTest, StatsFollowEveryChangeOfTheItems) {
    writeFile(mainFile(), SAMPLE);
    load();
    const qint64 past = host.now() - 60'000;
    const auto item = [this](int i) { return model->getItem(i); };
    const auto counted = [this] {
        const ModelStats s = model->getStats();
        return std::vector<int>{s.getTotalItems(), s.getTotalCompleted(), s.getTotalAlarms(),
                                s.getTotalTriggeredAlarms()};
    };
    const auto walked = [this] {
        std::vector<int> counts{model->getSize(), 0, 0, 0};
        for (int i = 0; i < model->getSize(); ++i) {
            const auto it = model->getItem(i);
            counts[1] += it->isComplete();
            counts[2] += it->getAlarm() != 0 && !it->isComplete();
            counts[3] += it->isAlarmTriggered();
        }
        return counts;
    };
    std::shared_ptr<TodoItem> deleted;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int> counts; // items, completed, open alarms, fired
    };
    const Step steps[] = {
        {"loaded", [] {}, {5, 1, 2, 1}},
        {"fired item completed", [&] { item(4)->toggleCompletedStatus(); }, {5, 2, 1, 0}},
        {"and opened again", [&] { item(4)->toggleCompletedStatus(); }, {5, 1, 2, 1}},
        {"alarm set in the past", [&] { item(0)->setAlarm(past); }, {5, 1, 3, 2}},
        {"its thread fired", [&] { ASSERT_TRUE(host.runWhenQueued()); }, {5, 1, 3, 2}},
        {"snoozed", [&] { item(0)->snooze(); }, {5, 1, 3, 1}},
        {"cancelled", [&] { item(0)->setAlarm(0); }, {5, 1, 2, 1}},
        {"added, fired at once", [&] { model->add(TodoItem::create(host, "new", "", past, false)); }, {6, 1, 3, 2}},
        {"added completed", [&] { model->add(TodoItem::create(host, "done", "", past, true)); }, {7, 2, 3, 2}},
        {"moved", [&] { model->move(0, 6); }, {7, 2, 3, 2}},
        {"fired item deleted",
         [&] {
             deleted = item(3);
             model->deleteItem(deleted);
         },
         {6, 2, 2, 1}},
        {"a deleted item changes", [&] { deleted->toggleCompletedStatus(); }, {6, 2, 2, 1}},
        {"and comes back", [&] { model->add(deleted); }, {7, 3, 2, 1}},
        {"an item not in the list is deleted", [&] { model->deleteItem(TodoItem::create(host, "stray")); }, {7, 3, 2, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(walked(), s.counts);
        EXPECT_EQ(counted(), walked());
    }

    // An item counts in one list at a time.
    TodoModel other(host);
    const int size = other.getSize();
    EXPECT_THROW(other.add(deleted), std::logic_error);
    EXPECT_EQ(other.getSize(), size);

    // Items may outlive their list: they stop counting in it.
    host.modelPointer = nullptr;
    model.reset();
    deleted->toggleCompletedStatus();
    other.add(deleted);
    EXPECT_EQ(other.getStats().getTotalItems(), size + 1);
}

TEST_F(TodoModelTest, StopAlarmRunnablesStopsEveryThread) {
    writeFile(mainFile(), SAMPLE);
    load();
    std::vector<std::shared_ptr<TodoItemAlarmRunnable>> held;
    for (int i = 0; i < model->getSize(); ++i) {
        model->getItem(i)->scheduleAlarm();
        if (auto r = model->getItem(i)->getAlarmRunnable())
            held.push_back(r);
    }
    ASSERT_EQ(held.size(), 3u);
    model->stopAlarmRunnables();
    for (const auto& r : held)
        EXPECT_TRUE(r->isStopped());
    EXPECT_EQ(model->getItem(1)->getAlarm(), 4102444800000) << "alarm values stay as they are";
}

TEST_F(TodoModelTest, SampleFileLoadsAndSavesBackByteForByte) {
    writeFile(mainFile(), SAMPLE);
    load();
    ASSERT_EQ(model->getSize(), 5);
    const TodoItem::Fields first = model->getItem(0)->storedFields();
    EXPECT_EQ(first.summary, "Buy milk & eggs <2 dozen>");
    EXPECT_EQ(first.text, "Shop on \"Main St\"\nAsk for Tom's list\n\t(tab-indented line)");
    EXPECT_EQ(model->getItem(1)->getText(), "line one\r\nline two");
    EXPECT_EQ(model->getItem(1)->getSummary(), QString::fromUtf8("Call Zoë re: €200 invoice — urgent 📞"));
    EXPECT_FALSE(model->getItem(1)->isAlarmTriggered());
    EXPECT_EQ(model->getItem(2)->getText(), "");
    EXPECT_FALSE(model->getItem(2)->isAlarmTriggered()) << "completed";
    const TodoItem::Fields fourth = model->getItem(3)->storedFields();
    EXPECT_EQ(fourth, (TodoItem::Fields{std::nullopt, std::nullopt, 0, false, host.now()}));
    EXPECT_TRUE(model->getItem(4)->isAlarmTriggered());
    EXPECT_FALSE(model->isModified()) << "loading changes nothing";
    EXPECT_TRUE(announcements.isEmpty());
    EXPECT_TRUE(host.threads().empty()) << "no alarm thread before the boot pause";
    EXPECT_FALSE(TodoModel::hasToLoadFromBackup());

    model->save();
    QByteArray expected = SAMPLE;
    expected.replace("<__start>0</__start>", "<__start>" + QByteArray::number(host.now()) + "</__start>");
    EXPECT_EQ(readFile(mainFile()), expected);
    EXPECT_EQ(readFile(backupFile()), SAMPLE);
    model->save();
    EXPECT_EQ(readFile(backupFile()), readFile(mainFile())) << "saving again without changes";
}

TEST_F(TodoModelTest, EmptyListIsOneSelfClosingElement) {
    load();
    model->save();
    EXPECT_EQ(readFile(mainFile()), EMPTY);
    EXPECT_FALSE(QFileInfo::exists(backupFile())) << "there was no previous file to keep";
    writeFile(mainFile(), EMPTY);
    load();
    EXPECT_EQ(model->getSize(), 0);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(TodoModelTest, WithoutDataFileOrBackupTheListStartsEmptyAndSilent) {
    load();
    EXPECT_EQ(model->getSize(), 0);
    EXPECT_FALSE(TodoModel::hasToLoadFromBackup());
    EXPECT_TRUE(log().isEmpty());
}

// A data file that went missing used to give an empty list, and the second save then put
// that empty list over the backup: every item was lost after two plain starts.
TEST_F(TodoModelTest, DataFileThatWentMissingIsRestoredFromItsBackup) {
    struct Case {
        const char* name;
        std::function<QString()> arrange; // makes the data file go missing; returns its path
    };
    const Case cases[] = {
        {"deleted", [this] { return mainFile(); }},
        {"dangling link",
         [this] {
             QFile::link(home.file("gone.xml"), mainFile());
             return mainFile();
         }},
        {"link loop",
         [this] {
             QFile::link(mainFile(), mainFile());
             return mainFile();
         }},
        {"data folder not there",
         [this] {
             host.options().setDataDirectory(home.file("unmounted/drive"));
             return home.file("unmounted/drive/veskal-data.xml");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        host.options().setDataDirectory(std::nullopt);
        QDir(home.userDir()).removeRecursively();
        QDir().mkpath(home.userDir());
        writeFile(backupFile(), ModelStore::toXml({TodoItem::Fields{"kept", "", 0, false, 1},
                                                   TodoItem::Fields{"also kept", "", 0, false, 2}}));
        const QString dataFile = c.arrange();
        // Two plain starts and quits, each of which saves.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            TodoModel::resetForTests();
            load();
            ASSERT_EQ(summaries(), QStringList({"kept", "also kept"}));
            model->save();
        }
        EXPECT_TRUE(readFile(backupFile()).contains("also kept"));
        EXPECT_TRUE(readFile(dataFile).contains("also kept"));
        ExceptionHandler::closeLog();
        const QString lines = log();
        EXPECT_EQ(lines.count(": Cannot load data file. Trying backup. " + dataFile + " ("), 1) << lines.toStdString();
        EXPECT_TRUE(boxes.isEmpty()) << "a log line; start-up shows the backup notice";
    }
}

TEST_F(TodoModelTest, FifoInPlaceOfTheDataFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(mainFile()).constData(), 0600), 0);
    writeFile(backupFile(), oneItem("from backup"));
    std::vector<TodoItem::Fields> loaded;
    EXPECT_TRUE(testsupport::finishesBesideFifo(mainFile(), [&] {
        TodoModel fifoModel(host);
        for (int i = 0; i < fifoModel.getSize(); ++i)
            loaded.push_back(fifoModel.getItem(i)->storedFields());
    })) << "reading the FIFO blocked the start-up";
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].summary, "from backup");
    EXPECT_TRUE(TodoModel::hasToLoadFromBackup());
    EXPECT_TRUE(log().contains("Cannot load data file. Trying backup. " + mainFile() + " (Not a regular file)"));
}

TEST_F(TodoModelTest, TemporaryFilesOfAKilledSaveAreRemovedAtStart) {
    const QString chosen = home.file("data");
    host.options().setDataDirectory(chosen);
    const QStringList ours = {chosen + "/.veskal-data.xml.tmp-lr7snspaw", chosen + "/.veskal-data.xml.tmp-0",
                              home.userDir() + "/.veskal-data-backup.xml.tmp-abc123",
                              home.userDir() + "/.veskal-data-unreadable-20241201-120000.xml.tmp-z9",
                              home.userDir() + "/.veskal-data-unreadable-20241201-120000-2.xml.tmp-z9",
                              home.userDir() + "/.veskal-data-replaced-20241201-120000.xml.tmp-q1",
                              // from before the data folder was chosen
                              home.userDir() + "/.veskal-data.xml.tmp-abc"};
    // Look-alikes the program never makes, and other programs' files.
    const QStringList others = {chosen + "/.veskal-data.xml.tmp-ABC",   chosen + "/.veskal-data.xml.tmp-",
                                chosen + "/.veskal-data.xml.tmp-abc.bak", chosen + "/veskal-data.xml.tmp-abc",
                                chosen + "/.notes.xml.tmp-abc",           chosen + "/.veskal-data.xml.tmp-12345678901",
                                home.userDir() + "/.veskal-data-moved-20241201-120000.xml.tmp-q1"};
    for (const QString& f : ours + others)
        writeFile(f, "partial");
    QDir().mkpath(chosen + "/.veskal-data.xml.tmp-folder");
    load();
    for (const QString& f : ours)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : others)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo(chosen + "/.veskal-data.xml.tmp-folder").isDir());
}

// A file that fails at every start, or comes back in turns, is kept once for each content:
// A, B, A, B, A leave two copies, not five.
TEST_F(TodoModelTest, AFileThatFailsAgainIsNotCopiedAgain) {
    const QByteArray a = "<ModelStore>", b = "<ModelStore><__items>";
    for (const QByteArray& bytes : {a, b, a, b, a}) {
        writeFile(mainFile(), bytes);
        load();
    }
    const QStringList copies = unreadableCopies();
    ASSERT_EQ(copies.size(), 2) << "every failing start made another identical copy";
    QSet<QByteArray> contents;
    for (const QString& c : copies)
        contents << readFile(home.userDir() + "/" + c);
    EXPECT_EQ(contents, QSet<QByteArray>({a, b}));
    EXPECT_EQ(boxes.size(), 5) << "each failed start tells where its file is kept";
}

// A tool that rewrites the data file all the time (two machines on one synchronised folder)
// made a copy at every autosave, without a word. Copies are kept up to a fixed number of each
// kind, the oldest go, and the user is told of the first one.
TEST_F(TodoModelTest, KeptCopiesAreBoundedAndTheFirstIsTold) {
    load();
    model->add(TodoItem::create(host, "mine"));
    model->save();
    const int rewrites = StoredFile::MAX_KEPT_COPIES + 3;
    for (int i = 0; i < rewrites; ++i) {
        writeFile(mainFile(), oneItem(QStringLiteral("from the other machine %1").arg(i)));
        model->modified();
        model->save();
        ASSERT_TRUE(readFile(mainFile()).contains("<__summary>mine</__summary>"));
    }
    const QStringList copies = replacedCopies();
    ASSERT_EQ(copies.size(), StoredFile::MAX_KEPT_COPIES);
    QStringList kept;
    for (const QString& c : copies)
        kept << QString::fromUtf8(readFile(home.userDir() + "/" + c));
    for (int i = 0; i < rewrites; ++i) {
        const bool newest = i >= rewrites - StoredFile::MAX_KEPT_COPIES;
        EXPECT_EQ(kept.filter(QStringLiteral("machine %1<").arg(i)).size(), newest ? 1 : 0) << i;
    }
    EXPECT_EQ(log().count(": Removed the kept copy " + home.userDir() + "/veskal-data-replaced-"), 3);
    ASSERT_EQ(boxes.size(), 1) << "told once a run";
    EXPECT_TRUE(boxes[0].startsWith("ReplacedFileFailure\n\nKept a copy of " + mainFile() + ", "))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(", as " + home.userDir() + "/veskal-data-replaced-"));

    // The other kind has room of its own: the copies above stay when a failed file is kept.
    writeFile(mainFile(), "<ModelStore>");
    load();
    EXPECT_EQ(unreadableCopies().size(), 1);
    EXPECT_EQ(replacedCopies(), copies);
}

TEST_F(TodoModelTest, ChosenDataDirectoryIsReadAndWrittenWithTheBackupAtHome) {
    const QString chosen = home.file("elsewhere/data");
    writeFile(mainFile(), oneItem("at home"));
    host.options().setDataDirectory(chosen);
    load();
    EXPECT_EQ(model->getSize(), 0) << "only the chosen directory is read";
    EXPECT_FALSE(QDir(chosen).exists()) << "loading creates nothing";
    model->add(TodoItem::create(host, "first"));
    model->save();
    model->save();
    EXPECT_TRUE(readFile(chosen + "/veskal-data.xml").contains("first"));
    EXPECT_EQ(readFile(backupFile()), readFile(chosen + "/veskal-data.xml")) << "the backup lives at home";
    EXPECT_TRUE(readFile(mainFile()).contains("at home")) << "untouched";

    writeFile(chosen + "/veskal-data.xml", "<ModelStore>");
    load();
    EXPECT_EQ(summaries(), QStringList{"first"}) << "a failed file there falls back to the backup at home";
    EXPECT_TRUE(TodoModel::hasToLoadFromBackup());
}

TEST_F(TodoModelTest, FailedFileFallsBackToTheBackupAndIsKeptAside) {
    struct Case {
        const char* name;
        QByteArray main;
    };
    const Case cases[] = {
        {"malformed", "<ModelStore><__items>"},
        {"wrong root", "<Options/>"},
        {"unknown field", "<ModelStore><__items><TodoItem serialization=\"custom\"><TodoItem><default>"
                          "<__alarm>0</__alarm><__colour>red</__colour></default></TodoItem></TodoItem>"
                          "</__items></ModelStore>"},
        {"bad number", "<ModelStore><__items><TodoItem serialization=\"custom\"><TodoItem><default>"
                       "<__alarm>soon</__alarm></default></TodoItem></TodoItem></__items></ModelStore>"},
        {"other entry", "<ModelStore><__items><Options/></__items></ModelStore>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        QDir(home.userDir()).removeRecursively();
        writeFile(mainFile(), c.main);
        writeFile(backupFile(), oneItem("from backup"));
        load();
        EXPECT_EQ(summaries(), QStringList{"from backup"});
        EXPECT_TRUE(TodoModel::hasToLoadFromBackup());
        EXPECT_TRUE(log().contains(": Cannot load data file. Trying backup. "));
        const QStringList copies = unreadableCopies();
        ASSERT_EQ(copies.size(), 1);
        // The user learns which file failed, why, and where its copy is.
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith("LoadFailure\n\nCannot load " + mainFile() + ": ")) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].endsWith(". A copy of it is kept as " + home.userDir() + "/" + copies[0]));
        EXPECT_EQ(readFile(home.userDir() + "/" + copies[0]), c.main);
        model->save();
        EXPECT_EQ(readFile(home.userDir() + "/" + copies[0]), c.main) << "the copy survives the saves";
    }
}

// After a start that fell back to the backup, the first save used to move the failed file
// into the backup: damaged or gone once more, the next start read that junk and ended.
TEST_F(TodoModelTest, AFailedDataFileNeverBecomesTheBackup) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        int kept; // copies of the failed file, each told at both starts
    };
    const Case cases[] = {
        {"malformed", [this] { writeFile(mainFile(), "<ModelStore><__items>"); }, 1},
        {"not a regular file",
         [this] {
             QFile::remove(mainFile());
             ASSERT_EQ(::mkfifo(QFile::encodeName(mainFile()).constData(), 0600), 0);
         },
         0},
        {"missing", [this] { QFile::remove(mainFile()); }, 0},
    };
    const QByteArray good = ModelStore::toXml({TodoItem::Fields{"kept", "", 0, false, 1},
                                               TodoItem::Fields{"also kept", "", 0, false, 2}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        QDir(home.userDir()).removeRecursively();
        QDir().mkpath(home.userDir());
        writeFile(backupFile(), good);
        c.spoil();
        load();
        ASSERT_EQ(summaries(), QStringList({"kept", "also kept"}));
        model->save();
        EXPECT_EQ(readFile(backupFile()), good) << "the backup keeps the good list";
        EXPECT_TRUE(readFile(mainFile()).contains("also kept"));

        // The file fails once more: the next start still has the good list.
        c.spoil();
        TodoModel::resetForTests();
        ASSERT_NO_THROW(load());
        EXPECT_EQ(summaries(), QStringList({"kept", "also kept"}));
        EXPECT_TRUE(TodoModel::hasToLoadFromBackup());
        // One copy of the failed file (the same bytes are not kept twice), and none in the backup.
        EXPECT_EQ(unreadableCopies().size(), c.kept);
        model->save();
        EXPECT_EQ(readFile(backupFile()), good);
        EXPECT_TRUE(replacedCopies().isEmpty()) << "the failed file is kept once, as unreadable";
        // A save of the loaded list is in place: from now on the saves rotate the backup again.
        model->add(TodoItem::create(host, "new"));
        model->save();
        EXPECT_TRUE(readFile(backupFile()).contains("also kept"));
        EXPECT_FALSE(readFile(backupFile()).contains("<__summary>new</__summary>"));
        EXPECT_EQ(boxes.size(), 2 * c.kept);
    }
}

// A save may meet a data file the program never read: one in a data folder chosen in the
// options since, or one changed while the program ran (by hand, by a synchronising tool). The
// list shown replaces it, but the file neither becomes the backup nor is lost: it is kept
// aside, once however often it comes back the same.
TEST_F(TodoModelTest, AFileTheProgramNeverReadNeitherBecomesTheBackupNorIsLost) {
    // The folder is chosen in the last case: the settings keep it.
    for (const bool chosenSince : {false, true}) {
        SCOPED_TRACE(chosenSince ? "in a data folder chosen since" : "changed behind the program's back");
        TearDown();
        SetUp();
        QDir(home.userDir()).removeRecursively();
        QDir().mkpath(home.userDir());
        writeFile(mainFile(), oneItem("mine"));
        load();
        model->save();
        const QByteArray backupBefore = readFile(backupFile());
        const QString dataFile = chosenSince ? home.file("chosen") + "/veskal-data.xml" : mainFile();
        if (chosenSince)
            host.options().setDataDirectory(QFileInfo(dataFile).absolutePath());
        const QByteArray other = oneItem("another list");
        for (int round = 0; round < 2; ++round) {
            writeFile(dataFile, other);
            model->save();
            EXPECT_TRUE(readFile(dataFile).contains("mine"));
            EXPECT_EQ(readFile(backupFile()), backupBefore);
        }
        EXPECT_TRUE(log().contains(": Cannot refresh the data backup. " + dataFile + " ("));
        const QStringList copies = replacedCopies();
        ASSERT_EQ(copies.size(), 1) << "kept once, in the per-user folder";
        EXPECT_EQ(readFile(home.userDir() + "/" + copies[0]), other);
        EXPECT_TRUE(log().contains(": Kept a copy of " + dataFile + ", which the program had neither read nor written, as " +
                                   home.userDir() + "/" + copies[0]));
        model->save();
        EXPECT_EQ(readFile(backupFile()), readFile(dataFile)) << "once written there, it is known";
        EXPECT_EQ(replacedCopies(), copies);
        EXPECT_TRUE(unreadableCopies().isEmpty());
        // The user is told once where the file went.
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0], "ReplacedFileFailure\n\nKept a copy of " + dataFile +
                                ", which the program had neither read nor written, as " + home.userDir() + "/" +
                                copies[0] + ". The list shown was saved in its place.");
    }
}

namespace {

// Poses as another account than the one the test runs as: every real file then belongs to
// someone else.
class OtherAccountOps : public FileOps {
protected:
    unsigned userId() override { return 4242; }
};

const QString FOREIGN = QStringLiteral(" (Belongs to another account, in a folder that other accounts can write to)");

void changeMode(const QString& path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); }
void changeOwner(const QString& path, uid_t uid, gid_t gid) {
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), uid, gid), 0);
}

} // namespace

// In a data folder other accounts can write to (/tmp, say), another account could put its
// own data file, or a link to some other file of the user's, there first: its items became
// the list, and each save copied it over the user's backup. Files of other accounts are made
// for real, which needs root (as the tests run in CI).
// The oldest copies go by when they were kept, not by the local time in their names, which a
// clock set back or another time zone puts ahead; a copy kept once more counts as new.
TEST_F(TodoModelTest, TheCopiesKeptLongestAgoGoFirst) {
    load();
    const auto aged = [this](const QString& name, int hoursAgo) {
        const QString path = home.userDir() + "/" + name;
        const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - hoursAgo * 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    // Named by a run ahead of this clock, kept hours ago, the first one longest ago.
    QStringList ahead;
    for (int i = 0; i < StoredFile::MAX_KEPT_COPIES; ++i) {
        ahead << QStringLiteral("veskal-data-unreadable-20991231-2359%1.xml").arg(i, 2, 10, QChar('0'));
        writeFile(home.userDir() + "/" + ahead.back(), oneItem(QStringLiteral("kept %1").arg(i)).chopped(1));
        aged(ahead.back(), 20 - i);
    }
    // Damaged again as the oldest copy holds it: kept once more, not copied.
    writeFile(mainFile(), readFile(home.userDir() + "/" + ahead[0]));
    load();
    EXPECT_EQ(unreadableCopies(), ahead);
    // Two new failures push out the two copies kept longest ago since.
    for (const QByteArray& damaged : {QByteArray("<ModelStore>first"), QByteArray("<ModelStore>second")}) {
        writeFile(mainFile(), damaged);
        load();
    }
    const QStringList copies = unreadableCopies();
    ASSERT_EQ(copies.size(), StoredFile::MAX_KEPT_COPIES);
    EXPECT_TRUE(copies.contains(ahead[0])) << "the copy kept once more went";
    EXPECT_FALSE(copies.contains(ahead[1]));
    EXPECT_FALSE(copies.contains(ahead[2]));
    QSet<QByteArray> contents;
    for (const QString& c : copies)
        contents << readFile(home.userDir() + "/" + c);
    EXPECT_TRUE(contents.contains("<ModelStore>first") && contents.contains("<ModelStore>second"));
}

TEST_F(TodoModelTest, AFileAnotherAccountPutInASharedDataFolderIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another account needs root";
    const uid_t other = 4242;
    const QByteArray planted = oneItem("planted");
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        gid_t folderGroup;
        bool link; // a link at the name leads to a file of the user's elsewhere
        uid_t owner; // of the file, or of the link
        bool refused;
        quint32 aclWriter = 0; // an account the folder's access list lets write, 0: none
    };
    const Case cases[] = {
        {"world-writable sticky folder, another's file", 01777, 0, 0, false, other, true},
        {"world-writable sticky folder, another's link", 01777, 0, 0, true, other, true},
        {"world-writable folder, another's file", 0777, 0, 0, false, other, true},
        {"folder writable by a shared group", 0770, 0, other, false, other, true},
        {"another account's folder", 0700, other, other, false, other, true},
        {"world-writable sticky folder, the user's own file", 01777, 0, 0, false, 0, false},
        {"the user's own folder, a file copied there by root", 0700, 0, 0, false, other, false},
        {"the user's own folder, another's link", 0700, 0, 0, true, other, false},
        {"writable by the user's own group", 0770, 0, 0, false, other, false},
        {"the user's own folder, another account may write to through its access list", 0700, 0, 0, false, other,
         true, other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = startOverWithAnEmptyFolder("shared");
        const QString dataFile = folder + "/veskal-data.xml";
        const QString elsewhere = home.file("letter.xml"); // some other file of the user's
        writeFile(elsewhere, planted);
        if (c.link)
            ASSERT_TRUE(QFile::link(elsewhere, dataFile));
        else
            writeFile(dataFile, planted);
        changeOwner(dataFile, c.owner, c.owner);
        changeOwner(folder, c.folderOwner, c.folderGroup);
        changeMode(folder, c.folderMode);
        if (c.aclWriter != 0) {
            const QByteArray acl = testsupport::accessList({{testsupport::AclEntry::USER, 7, c.aclWriter}}, 7);
            ASSERT_EQ(::setxattr(QFile::encodeName(folder).constData(), FileOps::ACCESS_LIST, acl.constData(), acl.size(), 0), 0)
                << std::strerror(errno);
        }
        host.options().setDataDirectory(folder);
        const QByteArray good = oneItem("from backup");
        writeFile(backupFile(), good);

        load();
        EXPECT_EQ(summaries(), QStringList{c.refused ? "from backup" : "planted"});
        EXPECT_EQ(TodoModel::hasToLoadFromBackup(), c.refused);
        EXPECT_EQ(log().contains(": Cannot load data file. Trying backup. " + dataFile + FOREIGN), c.refused)
            << log().toStdString();
        EXPECT_TRUE(unreadableCopies().isEmpty()) << "another account's bytes are not kept";
        model->save();
        model->save();
        if (c.refused)
            EXPECT_EQ(readFile(backupFile()), good) << "what was refused never reaches the backup";
        EXPECT_TRUE(replacedCopies().isEmpty()) << "nor is it kept when a save replaces it";
        EXPECT_EQ(readFile(elsewhere), planted);
    }
}

// In a per-user folder others can write to, another account's files at the program's names
// are not the program's: its backup is neither read nor replaced, its temporary file is not
// cleared away, and a file named like a kept copy neither stands for one nor is pruned.
TEST_F(TodoModelTest, AnotherAccountsFilesBesideTheListAreLeftAlone) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other accounts needs root";
    const uid_t other = 4343;
    const QString dir = home.userDir();
    changeMode(dir, 0777);
    const auto planted = [&](const QString& name, const QByteArray& bytes) {
        writeFile(dir + "/" + name, bytes);
        changeOwner(dir + "/" + name, other, other);
    };
    writeFile(mainFile(), oneItem("mine"));
    planted("veskal-data-backup.xml", oneItem("theirs"));
    planted(".veskal-data.xml.tmp-abc123", "theirs");
    writeFile(dir + "/.veskal-data.xml.tmp-def456", "mine, left by a killed save");

    load();
    EXPECT_EQ(summaries(), QStringList{"mine"});
    EXPECT_TRUE(QFileInfo::exists(dir + "/.veskal-data.xml.tmp-abc123"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/.veskal-data.xml.tmp-def456"));
    model->modified();
    model->save();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
    EXPECT_TRUE(readFile(mainFile()).contains("<__summary>mine</__summary>"));
    EXPECT_EQ(readFile(backupFile()), oneItem("theirs"));
    EXPECT_EQ(QFileInfo(backupFile()).ownerId(), other);
    EXPECT_TRUE(log().contains(": Cannot refresh the data backup. " + backupFile() + FOREIGN)) << log().toStdString();

    const QByteArray damaged = "<ModelStore>";
    const QString theirs = "veskal-data-unreadable-20200100-000000.xml"; // holding the same bytes
    for (int i = 0; i < StoredFile::MAX_KEPT_COPIES; ++i)
        planted(QStringLiteral("veskal-data-unreadable-2020010%1-000000.xml").arg(i), i == 0 ? damaged : "x");
    writeFile(mainFile(), damaged);
    load();
    const QStringList copies = unreadableCopies();
    ASSERT_EQ(copies.size(), StoredFile::MAX_KEPT_COPIES + 1) << "another account's files were pruned";
    EXPECT_EQ(QFileInfo(dir + "/" + theirs).ownerId(), other);
    EXPECT_EQ(readFile(dir + "/" + copies.last()), damaged) << "not kept, as if theirs were a copy";
    EXPECT_EQ(QFileInfo(dir + "/" + copies.last()).ownerId(), 0u);
}

// The same checks through the seam, for any account the test runs as: posing as another
// account makes every real file someone else's.
TEST_F(TodoModelTest, SharedDataFolderChecksHoldForAnyAccount) {
    struct Case {
        const char* name;
        std::function<void(const QString& dataFile)> arrange;
    };
    const Case cases[] = {
        {"a file", [](const QString& f) { writeFile(f, oneItem("planted")); }},
        {"a link to the user's file", [this](const QString& f) {
             writeFile(home.file("letter.xml"), oneItem("planted"));
             QFile::link(home.file("letter.xml"), f);
         }},
        {"a link that leads nowhere", [this](const QString& f) { QFile::link(home.file("nothing.xml"), f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = startOverWithAnEmptyFolder("shared");
        changeMode(folder, 01777);
        const QString dataFile = folder + "/veskal-data.xml";
        c.arrange(dataFile);
        host.options().setDataDirectory(folder);
        const QByteArray good = oneItem("from backup");
        writeFile(backupFile(), good);
        // Root's files are trusted like the user's own: as root, give the file to yet another.
        if (::geteuid() == 0)
            changeOwner(dataFile, 4343, 4343);
        OtherAccountOps ops;
        model = std::make_unique<TodoModel>(host, ops);
        host.modelPointer = model.get();
        EXPECT_EQ(summaries(), QStringList{"from backup"});
        EXPECT_TRUE(TodoModel::hasToLoadFromBackup());
        EXPECT_TRUE(log().contains(": Cannot load data file. Trying backup. " + dataFile + FOREIGN)) << log().toStdString();
        model->save();
        EXPECT_EQ(readFile(backupFile()), good);
        model.reset();
        host.modelPointer = nullptr;
    }
    // The folder's own mode bits decide: the same file in a folder only its owner can change
    // is read whoever owns it.
    if (::geteuid() == 0) {
        TodoModel::resetForTests();
        const QString folder = home.file("private");
        QDir().mkpath(folder);
        changeMode(folder, 0700);
        writeFile(folder + "/veskal-data.xml", oneItem("copied by root"));
        host.options().setDataDirectory(folder);
        OtherAccountOps ops;
        TodoModel own(host, ops);
        ASSERT_EQ(own.getSize(), 1);
        EXPECT_EQ(own.getItem(0)->getSummary(), "copied by root");
        EXPECT_FALSE(TodoModel::hasToLoadFromBackup());
    }
}

namespace {

// Poses as account 4242 on a file system of the given kind (statfs's f_type; none: unknown).
class PosingOps : public FileOps {
public:
    static constexpr unsigned ME = 4242;
    explicit PosingOps(std::optional<long> type) : _type(type) {}

protected:
    unsigned userId() override { return ME; }
    std::optional<long> fileSystemType(int) override { return _type; }

private:
    std::optional<long> _type;
};

} // namespace

// Who owns a file means something only where the file system records this machine's
// accounts: on an exFAT stick, a share or sshfs every file shows as root's or as an id from
// elsewhere, and the user's own list was refused there, then saved over empty. Root's files
// are the user's too (root could change them anyway). Another account's file in a folder
// others can write to stays refused on a local disk, and a save never replaces it.
TEST_F(TodoModelTest, OwnersCountOnlyWhereTheFileSystemRecordsThisMachinesAccounts) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other accounts needs root";
    constexpr long EXT4 = 0xEF53, FUSE = 0x65735546, NFS = 0x6969, CIFS = 0xFF534D42, EXFAT = 0x2011BAB0,
                   VFAT = 0x4D44;
    const uid_t me = PosingOps::ME, other = 4343, root = 0;
    struct Case {
        const char* name;
        std::optional<long> fileSystem;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        bool loaded; // else refused, the backup read, and the file left as it is by the saves
    };
    const Case cases[] = {
        {"exfat-fuse stick mounted by root", FUSE, 0777, root, root, true},
        {"sshfs without id mapping", FUSE, 0755, other, other, true},
        {"NFS with another machine's ids", NFS, 0777, other, other, true},
        {"CIFS share, the file of another id", CIFS, 0777, root, other, true},
        {"exFAT", EXFAT, 0777, root, other, true},
        {"FAT", VFAT, 0777, root, root, true},
        {"local disk, root's shared folder and root's file", EXT4, 0777, root, root, true},
        {"local disk, the user's own folder, root's file", EXT4, 0700, me, root, true},
        {"local disk, world-writable folder, another's file", EXT4, 0777, root, other, false},
        {"local disk, sticky folder, another's file", EXT4, 01777, root, other, false},
        {"local disk, another account's folder and file", EXT4, 0755, other, other, false},
        {"file system not told, world-writable folder, another's file", std::nullopt, 0777, root, other, false},
    };
    const QByteArray planted = oneItem("in the folder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = startOverWithAnEmptyFolder("mounted");
        const QString dataFile = folder + "/veskal-data.xml";
        writeFile(dataFile, planted);
        changeOwner(dataFile, c.fileOwner, c.fileOwner);
        changeMode(dataFile, 0666);
        changeOwner(folder, c.folderOwner, c.folderOwner);
        changeMode(folder, c.folderMode);
        host.options().setDataDirectory(folder);
        writeFile(backupFile(), oneItem("from backup"));

        PosingOps ops(c.fileSystem);
        model = std::make_unique<TodoModel>(host, ops);
        host.modelPointer = model.get();
        EXPECT_EQ(summaries(), QStringList{c.loaded ? "in the folder" : "from backup"});
        EXPECT_EQ(TodoModel::hasToLoadFromBackup(), !c.loaded);
        model->add(TodoItem::create(host, "added"));
        model->save();
        if (c.loaded) {
            // Saved back whole, and the backup holds what was loaded.
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
            const QByteArray saved = readFile(dataFile);
            EXPECT_TRUE(saved.contains("<__summary>in the folder</__summary>"));
            EXPECT_TRUE(saved.contains("<__summary>added</__summary>"));
            EXPECT_EQ(readFile(backupFile()), planted);
        } else {
            // Never replaced: the save fails naming the file and why; the list stays in memory.
            EXPECT_EQ(readFile(dataFile), planted);
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0], "IoFailure\n\n" + dataFile + FOREIGN);
            EXPECT_EQ(summaries(), QStringList({"from backup", "added"}));
        }
        EXPECT_TRUE(replacedCopies().isEmpty() && unreadableCopies().isEmpty());
        model.reset();
        host.modelPointer = nullptr;
    }
}

TEST_F(TodoModelTest, EveryTruncationOfTheFileFallsBackToTheFullBackup) {
    // A crash or a full disk while something other than the program wrote the file. Every load
    // keeps a synced copy of the failed file; on a RAM file system that costs nothing.
    const QString ram = QStringLiteral("/dev/shm");
    QTemporaryDir dir((QFileInfo(ram).isDir() && QFileInfo(ram).isWritable() ? ram : QDir::tempPath()) +
                      "/veskal-truncated-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const testsupport::EnvGuard atHome("HOME", dir.path().toUtf8());
    const QString userDir = dir.path() + "/.orbinet/veskal";
    const QString main = userDir + "/veskal-data.xml";
    writeFile(main, SAMPLE);
    load();
    std::vector<TodoItem::Fields> expected;
    for (int i = 0; i < model->getSize(); ++i)
        expected.push_back(model->getItem(i)->storedFields());
    ASSERT_EQ(expected.size(), 5u);
    writeFile(userDir + "/veskal-data-backup.xml", SAMPLE);
    for (qsizetype length = 0; length < SAMPLE.size(); ++length) {
        SCOPED_TRACE(length);
        TodoModel::resetForTests();
        writeFile(main, SAMPLE.left(length));
        load();
        ASSERT_EQ(model->getSize(), 5);
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(model->getItem(i)->storedFields(), expected[std::size_t(i)]) << i;
        ASSERT_TRUE(TodoModel::hasToLoadFromBackup());
        // One copy at a time: a folder full of them would slow the search for a free name down.
        const QStringList copies = QDir(userDir).entryList({"veskal-data-unreadable-*.xml"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        ASSERT_EQ(readFile(userDir + "/" + copies[0]), SAMPLE.left(length));
        ASSERT_TRUE(QFile::remove(userDir + "/" + copies[0]));
    }
    EXPECT_EQ(boxes.size(), SAMPLE.size()) << "each copy is told";
    ExceptionHandler::closeLog();
}

TEST_F(TodoModelTest, FailedFileWithoutUsableBackup) {
    writeFile(mainFile(), "<ModelStore>");
    load();
    EXPECT_EQ(model->getSize(), 0) << "no backup: empty";
    EXPECT_FALSE(TodoModel::hasToLoadFromBackup());
    ASSERT_EQ(unreadableCopies().size(), 1u);
    // An empty list with nothing but a log line would leave the user wondering where it went.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(mainFile() + ": Malformed XML")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith("kept as " + home.userDir() + "/" + unreadableCopies()[0]));

    QDir().mkpath(backupFile()); // a backup that cannot be read
    load();
    EXPECT_EQ(model->getSize(), 0);
    ASSERT_EQ(boxes.size(), 3) << "the failed file and the backup's read failure are reported";
    EXPECT_TRUE(boxes[2].contains(FileOps::errnoMessage(backupFile(), EISDIR)));
    EXPECT_FALSE(TodoModel::hasToLoadFromBackup());

    // A file that cannot be read at all, and no backup: told too, without a copy.
    TodoModel::resetForTests();
    boxes.clear();
    QDir(backupFile()).removeRecursively();
    QFile::remove(mainFile());
    QDir().mkpath(mainFile());
    load();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "IoFailure\n\nCannot load " + FileOps::errnoMessage(mainFile(), EISDIR));
}

TEST_F(TodoModelTest, MalformedBackupEndsTheLoadAndKeepsBothFiles) {
    writeFile(mainFile(), "<ModelStore>");
    writeFile(backupFile(), "<ModelStore><__items><bad/></__items></ModelStore>");
    EXPECT_THROW(load(), LoadFailure);
    EXPECT_EQ(readFile(mainFile()), "<ModelStore>");
    EXPECT_EQ(readFile(backupFile()), "<ModelStore><__items><bad/></__items></ModelStore>");
    // Before the start ends, the user learns where the failed main file's copy is.
    const QStringList copies = unreadableCopies();
    ASSERT_EQ(copies.size(), 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].endsWith(". A copy of it is kept as " + home.userDir() + "/" + copies[0])) << boxes[0].toStdString();
}

TEST_F(TodoModelTest, FailedSaveIsReportedAndLeavesBothFiles) {
    // The data file's folder is a plain file, so no temporary file can be made there.
    writeFile(home.file("blocked"), "x");
    host.options().setDataDirectory(home.file("blocked"));
    load();
    ASSERT_EQ(boxes.size(), 1) << "the list cannot be loaded from there either";
    model->add(TodoItem::create(host, "x"));
    model->save();
    EXPECT_FALSE(model->isModified()) << "the next change makes the autosave retry";
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(log().contains("IoFailure - "));
    EXPECT_EQ(readFile(home.file("blocked")), "x");
}

TEST_F(TodoModelTest, ChangeMadeWhileSavingIsSavedByTheNextPass) {
    HookedOps ops;
    model = std::make_unique<TodoModel>(host, ops);
    host.modelPointer = model.get();
    model->add(TodoItem::create(host, "a"));
    // As the GUI thread would while the autosave thread writes.
    ops.beforeWrite = [this] { model->modified(); };
    model->save();
    EXPECT_TRUE(model->isModified());
}

// The file is written outside the list's lock: while a slow disk syncs, the window still reads
// and changes the list, and the change goes out with the next save.
TEST_F(TodoModelTest, ASlowSaveHoldsUpNeitherReadingNorChangingTheList) {
    HookedOps ops;
    model = std::make_unique<TodoModel>(host, ops);
    host.modelPointer = model.get();
    model->add(TodoItem::create(host, "a"));
    bool heldUp = false;
    // Outlives the hook: should the lock be held, the window's work ends only after the save.
    std::future<int> window;
    ops.beforeWrite = [&] {
        window = std::async(std::launch::async, [&] {
            model->add(TodoItem::create(host, "b"));
            return model->getSize();
        });
        heldUp = window.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
        ops.beforeWrite = nullptr;
    };
    model->save();
    window.wait();
    EXPECT_FALSE(heldUp);
    EXPECT_EQ(model->getSize(), 2);
    EXPECT_FALSE(readFile(mainFile()).contains("<__summary>b</__summary>")) << "the list as it was when the save began";
    ASSERT_TRUE(model->isModified());
    model->save();
    EXPECT_TRUE(readFile(mainFile()).contains("<__summary>b</__summary>"));
}

TEST_F(TodoModelTest, BackupThatCannotBeRefreshedIsLoggedAndTheSaveGoesOn) {
    load();
    model->add(TodoItem::create(host, "old"));
    model->save();
    QFile::remove(backupFile());
    QDir().mkpath(backupFile()); // a folder where the backup belongs
    model->getItem(0)->setSummary("new");
    model->save();
    EXPECT_TRUE(boxes.isEmpty()) << "a log line only";
    EXPECT_TRUE(log().contains(": Cannot refresh the data backup. " + backupFile() + " ("));
    EXPECT_TRUE(readFile(mainFile()).contains("<__summary>new</__summary>"));
    EXPECT_FALSE(model->isModified());
}

// A data file that is there but cannot be read (no read permission, a failing disk) can be
// neither kept aside nor checked: a save that replaced it would lose whatever it holds.
TEST_F(TodoModelTest, ADataFileThatCannotBeReadIsNotReplaced) {
    HookedOps ops;
    model = std::make_unique<TodoModel>(host, ops);
    host.modelPointer = model.get();
    model->add(TodoItem::create(host, "old"));
    model->save();
    const QByteArray before = readFile(mainFile());
    model->getItem(0)->setSummary("new");
    ops.failReads = true;
    model->save();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "IoFailure\n\n" + mainFile() + " (Input/output error)");
    EXPECT_EQ(readFile(mainFile()), before);
    EXPECT_EQ(model->getItem(0)->getSummary(), "new") << "the list stays in memory";
    ops.failReads = false;
    model->modified();
    model->save();
    EXPECT_TRUE(readFile(mainFile()).contains("<__summary>new</__summary>")) << "saved once it can be read";
}
