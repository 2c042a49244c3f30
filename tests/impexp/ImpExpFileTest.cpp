// The formats on real files and the live list: what an import adds, what an export leaves
// behind when it fails, the UIDs of a run, and the file types of the chooser.
#include "impexp/ICalendarImpExp.h"
#include "impexp/ImpExpFactory.h"
#include "impexp/OutlookCsvImpExp.h"
#include "model/ExceptionHandler.h"
#include "model/FileOps.h"
#include "model/TodoItemAlarmRunnable.h"
#include "model/TodoModel.h"
#include "utils/core/Failure.h"

#include "../model/FakeModelHost.h"
#include "ImpExpTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace impexptest;

namespace {

class ImpExpFileTest : public FormatFixture {
protected:
    // Resets the model's and handler's shared state so no test inherits it, and collects each
    // presented error text in errors, one entry per report.
    void SetUp() override {
        TodoModel::resetForTests();
        ExceptionHandler::resetForTests();
        ExceptionHandler::setPresenter([this](const QString&, const QString& text) { errors << text; });
        QDir().mkpath(home.userDir());
        // The chooser descriptions come from these host texts.
        host.texts["outlook-csv-filetype"] = "Outlook csv files (*.csv)";
        host.texts["icalendar-filetype"] = "iCalendar files (*.ics)";
        host.clock = NOW;
        // The host gets the model pointer only after the model exists.
        model = std::make_unique<TodoModel>(host);
        host.modelPointer = model.get();
    }
    void TearDown() override {
        // Host threads stop before the model is destroyed; the presenter and log are undone after,
        // in reverse of SetUp.
        host.stopThreads();
        model.reset();
        host.modelPointer = nullptr;
        ExceptionHandler::setPresenter(nullptr);
        ExceptionHandler::closeLog();
        ExceptionHandler::resetForTests();
        TodoModel::resetForTests();
    }

    // Creates the item through the host and appends it to the model, returning it for later
    // checks.
    std::shared_ptr<TodoItem> add(const TodoRecord& r) {
        auto item = TodoItem::create(host, r.summary, r.text, r.alarm, r.completed);
        model->add(item);
        return item;
    }
    // Reads the live list back as records, with a missing summary or text read as empty; ids are
    // not filled in.
    std::vector<TodoRecord> list() const {
        std::vector<TodoRecord> out;
        for (int i = 0; i < model->getSize(); ++i) {
            const auto f = model->getItem(i)->storedFields();
            out.push_back({f.summary.value_or(""), f.text.value_or(""), f.alarm, f.completed});
        }
        return out;
    }
    QString file(const QString& name) const { return home.file(name); }

    testsupport::TempHome home;
    FakeModelHost host;
    std::unique_ptr<TodoModel> model;
    ImpExpFactory factory{host};
    // Declared after factory so that the factory exists when these bind; index 0 is CSV and index
    // 1 is iCalendar.
    ImpExp& csv = factory.getFileTypes()[0].getImpExpInstance();
    ImpExp& ics = factory.getFileTypes()[1].getImpExpInstance();
    QStringList errors;
};

TEST_F(ImpExpFileTest, ImportAddsItemsAndSchedulesTheirAlarms) {
    // One hour after the host clock, so the imported alarm lies ahead and gets scheduled.
    const qint64 future = NOW + 3'600'000;
    add({"already there", "", 0, false});
    testsupport::writeFile(file("in.ics"),
                           "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:with alarm\r\nBEGIN:VALARM\r\nTRIGGER:" +
                               QDateTime::fromMSecsSinceEpoch(future, QTimeZone::utc()).toString("yyyyMMddTHHmmssZ").toUtf8() +
                               "\r\nEND:VALARM\r\nEND:VTODO\r\nBEGIN:VTODO\r\nSUMMARY:without\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    // Saving first makes the isModified check below show the import's own change.
    model->save();
    EXPECT_EQ(ics.doImport(file("in.ics")), 2);
    EXPECT_EQ(list(), (std::vector<TodoRecord>{{"already there", "", 0, false}, {"with alarm", "", future, false},
                                               {"without", "", 0, false}}));
    EXPECT_TRUE(model->isModified());
    // The imported item with a trigger has an alarm runnable named after its summary; the one
    // without a trigger has none.
    const auto withAlarm = model->getItem(1)->getAlarmRunnable();
    ASSERT_NE(withAlarm, nullptr) << "the alarm is scheduled";
    EXPECT_EQ(withAlarm->name(), "Alarm Runnable: with alarm");
    EXPECT_EQ(model->getItem(2)->getAlarmRunnable(), nullptr);
    // Importing again appends again.
    EXPECT_EQ(ics.doImport(file("in.ics")), 2);
    // The same two items are added again, making three plus two, with no matching against what is
    // already there.
    EXPECT_EQ(model->getSize(), 5);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(ImpExpFileTest, AFailurePartWayKeepsWhatWasAddedAndIsReportedOnce) {
    testsupport::writeFile(file("in.ics"),
                           "BEGIN:VCALENDAR\r\n"
                           "BEGIN:VTODO\r\nSUMMARY:one\r\nBEGIN:VALARM\r\nTRIGGER:20060614T071700Z\r\nEND:VALARM\r\nEND:VTODO\r\n"
                           "BEGIN:VTODO\r\nSUMMARY:two\r\nEND:VTODO\r\n"
                           "BEGIN:VEVENT\r\nSUMMARY:three\r\nBEGIN:VALARM\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
                           "BEGIN:VTODO\r\nSUMMARY:four\r\nEND:VTODO\r\n"
                           "END:VCALENDAR\r\n");
    // The relative trigger in "three" fails the import: "one" and "two" stay, with one's alarm
    // scheduled, and "four" is never added.
    EXPECT_EQ(ics.doImport(file("in.ics")), -1);
    EXPECT_EQ(list(), (std::vector<TodoRecord>{{"one", "", ALARM, false}, {"two", "", 0, false}}));
    EXPECT_NE(model->getItem(0)->getAlarmRunnable(), nullptr);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("ParseFailure\n\n")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("three")) << errors[0].toStdString();
}

TEST_F(ImpExpFileTest, FilesThatCannotBeReadAreReported) {
    testsupport::writeFile(file("plain.ics"), "Just some text.\n");
    EXPECT_EQ(ics.doImport(file("plain.ics")), -1);
    // A missing file is an IoFailure that names the path.
    EXPECT_EQ(csv.doImport(file("missing.csv")), -1);
    EXPECT_EQ(model->getSize(), 0);
    ASSERT_EQ(errors.size(), 2);
    // A file that is not a calendar gets the plain message, with no detail.
    EXPECT_EQ(errors[0], "ParseFailure\n\nNot a valid iCalendar file");
    EXPECT_TRUE(errors[1].startsWith("IoFailure\n\n" + file("missing.csv"))) << errors[1].toStdString();
}

TEST_F(ImpExpFileTest, OnlyRegularFilesAreReadAndTheOthersAreRefusedAtOnce) {
    // A pipe nobody writes to would wait for ever; /dev/zero never ends.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("pipe.csv")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", file("zero.ics")));
    QDir().mkpath(file("folder.csv"));
    // A sparse file of 10 TB: no memory for it, and nothing to import from it either.
    {
        QFile huge(file("huge.ics"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // Resizing makes a sparse file; a file system that refuses 10 TB gets one byte over the
        // read limit instead.
        if (!huge.resize(qint64(10) << 40))
            ASSERT_TRUE(huge.resize(FileOps::MAX_READ_SIZE + 1)) << "the file system takes no large file";
    }
    const struct {
        const char* name;
        QString reason;
    } cases[] = {{"pipe.csv", "Not a regular file"},
                 {"zero.ics", "Not a regular file"},
                 {"folder.csv", QString::fromLocal8Bit(std::strerror(EISDIR))},
                 {"huge.ics", "File too large to read"}};
    for (const auto& c : cases) {
        errors.clear();
        // Each name goes to the format of its extension.
        ImpExp& format = QString(c.name).endsWith(".csv") ? csv : ics;
        EXPECT_EQ(format.doImport(file(c.name)), -1) << c.name;
        // One report each: the path, then the reason in parentheses.
        EXPECT_EQ(errors, QStringList({"IoFailure\n\n" + file(c.name) + " (" + c.reason + ")"})) << c.name;
    }
    EXPECT_EQ(model->getSize(), 0);
}

TEST_F(ImpExpFileTest, HostileCalendarsAreRefusedWholeAndTheProgramGoesOn) {
    const QByteArray one = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:a\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    // one is 67 octets long, so the NUL sits at offset 67.
    testsupport::writeFile(file("nul.ics"), one + '\0' + one);
    // 300,000 to-dos, each inside the one before (11 MB): freeing them once overflowed the stack.
    const int levels = 300'000;
    QByteArray deep = "BEGIN:VCALENDAR\r\n" + QByteArray("BEGIN:VTODO\r\n").repeated(levels) +
                      QByteArray("END:VTODO\r\n").repeated(levels) + "END:VCALENDAR\r\n";
    testsupport::writeFile(file("deep.ics"), deep);
    // Frees the 11 MB before the import reads the file back.
    deep.clear();
    EXPECT_EQ(ics.doImport(file("nul.ics")), -1);
    EXPECT_EQ(ics.doImport(file("deep.ics")), -1);
    EXPECT_EQ(model->getSize(), 0);
    EXPECT_EQ(errors, (QStringList{
                          "ParseFailure\n\nNot a valid iCalendar file: it holds a NUL byte (at offset 67)",
                          "ParseFailure\n\nNot a valid iCalendar file: its components nest more than 32 levels deep",
                      }));
}

TEST_F(ImpExpFileTest, AFailedExportLeavesTheFileAsItWas) {
    const QByteArray old = "the user's old file";
    testsupport::writeFile(file("old.ics"), old);
    // An empty list is no calendar: nothing is written, not even an empty file.
    EXPECT_EQ(ics.doExport(file("old.ics")), -1);
    EXPECT_EQ(ics.doExport(file("new.ics")), -1);
    EXPECT_EQ(testsupport::readFile(file("old.ics")), old);
    EXPECT_FALSE(QFileInfo::exists(file("new.ics")));
    // Both failures are reported, the first with the validation message.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], "ValidationFailure\n\nCalendar must contain at least one component");

    add({"item", "", 0, false});
    // A folder in the way, a folder that does not exist.
    QDir(home.path()).mkpath("taken.csv/inside");
    // Exporting onto a folder fails, and the folder keeps its content.
    EXPECT_EQ(csv.doExport(file("taken.csv")), -1);
    EXPECT_TRUE(QFileInfo::exists(file("taken.csv/inside")));
    EXPECT_EQ(csv.doExport(file("no/such/folder/x.csv")), -1);
    // Two more reports, one for each failed export.
    EXPECT_EQ(errors.size(), 4);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"old.ics"}) << "no temporary file is left";
}

namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A disk that fills up half-way through the file.
class FullHalfWay : public FileOps {
public:
    // Writes the first half of the bytes, then fails as a full disk does, naming the file as it is
    // shown to the user.
    void write(const TempFile& file, const QByteArray& bytes) override {
        FileOps::write(file, bytes.left(bytes.size() / 2));
        throw IoFailure(file.shownPath() + " (" + reason(ENOSPC) + ")");
    }
};

} // namespace

// A device is written, never replaced by a file of its own name, also through a link; a full
// one is reported with the chosen file and the cause.
TEST_F(ImpExpFileTest, AnExportToADeviceWritesToItOrReportsItsCause) {
    struct stat full;
    // Needs /dev/full as a character device; the test stops otherwise.
    ASSERT_EQ(::stat("/dev/full", &full), 0);
    ASSERT_TRUE(S_ISCHR(full.st_mode));
    // One item, so the export has something to write.
    add({"item", "", 0, false});
    for (ImpExp* format : {&csv, &ics}) {
        SCOPED_TRACE(format->getFileExtension().toStdString());
        const QString toFull = file("full" + format->getFileExtension());
        const QString toNull = file("null" + format->getFileExtension());
        ASSERT_TRUE(QFile::link("/dev/full", toFull));
        ASSERT_TRUE(QFile::link("/dev/null", toNull));
        errors.clear();
        // The failure names the link the user chose, not the device behind it.
        EXPECT_EQ(format->doExport(toFull), -1);
        EXPECT_EQ(errors, QStringList{"IoFailure\n\n" + toFull + " (" + reason(ENOSPC) + ")"});
        // Writing to /dev/null succeeds and returns the item count, 1.
        EXPECT_EQ(format->doExport(toNull), 1);
        EXPECT_EQ(errors.size(), 1);
        // The links are followed, never replaced by a regular file.
        EXPECT_EQ(QFile::symLinkTarget(toFull), "/dev/full") << "the link stays";
        EXPECT_EQ(QFile::symLinkTarget(toNull), "/dev/null");
    }
    struct stat after;
    ASSERT_EQ(::stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode)) << "/dev/full is still the device";
    // The device number is unchanged, so the export did not replace the device node.
    EXPECT_EQ(after.st_rdev, full.st_rdev);
    // Only the four links are present: nothing else was created beside them.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"full.csv", "full.ics", "null.csv", "null.ics"}));
}

TEST_F(ImpExpFileTest, AnExportThatFailsPartWayLeavesTheOldFile) {
    for (const TodoRecord& r : fixtureList())
        add(r);
    const QByteArray old = "the user's old file";
    testsupport::writeFile(file("old.csv"), old);
    // An unusual mode, to show that a failed export keeps it.
    ASSERT_EQ(::chmod(QFile::encodeName(file("old.csv")).constData(), 0640), 0);
    // A relative link, so the export goes through it to old.csv.
    ASSERT_TRUE(QFile::link("old.csv", file("link.csv")));
    FullHalfWay fullDisk;
    OutlookCsvImpExp onFullDisk(host, fullDisk);
    EXPECT_EQ(onFullDisk.doExport(file("link.csv")), -1);
    // For a link to a regular file the report names the target, old.csv, while for a device it
    // names the link itself.
    EXPECT_EQ(errors, QStringList{"IoFailure\n\n" + file("old.csv") + " (" + reason(ENOSPC) + ")"});
    EXPECT_EQ(testsupport::readFile(file("old.csv")), old);
    EXPECT_EQ(testsupport::fileMode(file("old.csv")), 0640);
    EXPECT_EQ(QFile::symLinkTarget(file("link.csv")), file("old.csv"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"link.csv", "old.csv"}))
        << "no temporary file is left";
}

TEST_F(ImpExpFileTest, ExportReplacesTheFileAndCountsTheList) {
    // With umask 022 a new file gets 0666 & ~022 = 0644.
    const testsupport::UmaskGuard umask{022};
    EXPECT_EQ(csv.doExport(file("empty.csv")), 0) << "an empty CSV list is the header alone";
    EXPECT_EQ(testsupport::readFile(file("empty.csv")).count('\n'), 2);
    EXPECT_EQ(testsupport::fileMode(file("empty.csv")), 0644) << "made for other programs to read";
    // A 100,000-octet old file; the whole-file comparison below shows that none of it remains.
    testsupport::writeFile(file("out.csv"), QByteArray(100'000, 'x'));
    for (const TodoRecord& r : fixtureList())
        add(r);
    EXPECT_EQ(csv.doExport(file("out.csv")), 3);
    // The file holds exactly what the CSV format writes for the same list at NOW.
    EXPECT_EQ(testsupport::readFile(file("out.csv")), OutlookCsvImpExp(host).write(fixtureList(), NOW));
    EXPECT_EQ(ics.doExport(file("out.ics")), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(ImpExpFileTest, UidsStayWithTheirItemsForTheRun) {
    for (const TodoRecord& r : fixtureList())
        add(r);
    // Exports with the given format, checks the reported count against the model size, and
    // collects the number in each UID line; a line that does not match yields an empty string.
    const auto uids = [this](ImpExp& format) {
        EXPECT_EQ(format.doExport(file("out.ics")), model->getSize());
        QStringList out;
        static const QRegularExpression uid("^UID:(\\d+)@veskal\\.example\\.org$");
        for (const QByteArray& line : lines(testsupport::readFile(file("out.ics")))) {
            if (line.startsWith("UID"))
                out << uid.match(QString::fromUtf8(line)).captured(1);
        }
        return out;
    };
    const QStringList first = uids(ics);
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(QSet<QString>(first.begin(), first.end()).size(), 3) << "distinct";
    EXPECT_FALSE(first.contains(QString())) << "all of the form <number>@<domain>";
    // Moves the first item to the end, so the UIDs should rotate with it.
    model->move(0, 2);
    const QStringList again = uids(ics);
    EXPECT_EQ(again, (QStringList{first[1], first[2], first[0]})) << "each item keeps its UID";
    // A new item never gets a gone item's UID.
    model->deleteItem(model->getItem(0));
    add({"new", "", 0, false});
    const QStringList later = uids(ics);
    EXPECT_FALSE(later.contains(first[1])) << "the deleted item's UID is gone";
    EXPECT_FALSE(first.contains(later.last())) << "the new item has a UID of its own";
    // Another run starts elsewhere.
    ICalendarImpExp otherRun(host);
    const QStringList other = uids(otherRun);
    for (const QString& id : other)
        EXPECT_FALSE(later.contains(id));
}

TEST_F(ImpExpFileTest, FileTypesListTheFormatsInTheirOrder) {
    const auto types = factory.getFileTypes();
    // Exactly two types, with CSV first.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].getDescription(), "Outlook csv files (*.csv)");
    EXPECT_EQ(types[1].getDescription(), "iCalendar files (*.ics)");
    EXPECT_EQ(types[0].getImpExpInstance().getFileExtension(), ".csv");
    EXPECT_EQ(types[1].getImpExpInstance().getFileExtension(), ".ics");
    const auto again = factory.getFileTypes();
    EXPECT_EQ(&again[0].getImpExpInstance(), &types[0].getImpExpInstance()) << "the formats are shared";
    EXPECT_EQ(&again[1].getImpExpInstance(), &types[1].getImpExpInstance());

    // A folder whose name no filter matches; both types still accept it.
    QDir(home.path()).mkpath("folder.csv.d");
    struct Case {
        const char* name;
        bool csv;
        bool ics;
    };
    // Extensions match in any case, and only as the last suffix after a dot: a.csv.bak, csv and
    // plaincsv are refused.
    const Case cases[] = {
        {"a.csv", true, false},  {"a.CSV", true, false},     {"a.Csv", true, false}, {"a.csv.bak", false, false},
        {"a.ics", false, true},  {"FILE.ICS", false, true},  {"csv", false, false},   {"folder.csv.d", true, true},
        {"plaincsv", false, false},
    };
    // Locale rules play no part: in Turkish "I" would not lower-case to "i".
    LocaleGuard turkish{QLocale(QLocale::Turkish, QLocale::Turkey)};
    for (const Case& c : cases) {
        const QString path = file(c.name);
        // The folder stays a folder; every other name becomes an empty file.
        if (!QFileInfo(path).isDir())
            testsupport::writeFile(path, "");
        EXPECT_EQ(types[0].accept(QFileInfo(path)), c.csv) << c.name;
        EXPECT_EQ(types[1].accept(QFileInfo(path)), c.ics) << c.name;
    }
}

} // namespace
