/*
 * Drives the import and export actions through a scripted file chooser in a temporary home,
 * checking the chooser requests, the file names written, the overwrite question and the boxes that
 * report counts. ImpExpFactory works on the fixture's model host, and errors reach the test
 * through the ExceptionHandler presenter set up in SetUp and removed in TearDown.
 */
#include "actions/ExportAction.h"
#include "actions/ImportAction.h"
#include "impexp/ImpExpFactory.h"
#include "model/ExceptionHandler.h"

#include "FakeFileChooser.h"
#include "ItemFixture.h"

#include <QFileInfo>

namespace itemtest {
namespace {

// Indices into each request's types and the type returned in a Choice, in the order the chooser
// offers the formats.
constexpr int CSV = 0;
constexpr int ICS = 1;

class ImpExpActionsTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        // Copies the command host's resource texts into the model host, so texts looked up through
        // either side agree.
        for (auto it = commands.getNls().texts().begin(); it != commands.getNls().texts().end(); ++it)
            items.texts[it.key()] = it.value();
        ExceptionHandler::resetForTests();
        // Error texts are collected in errors instead of being shown.
        ExceptionHandler::setPresenter([this](const QString&, const QString& text) { errors << text; });
    }
    void TearDown() override {
        // The presenter captures this, so it is removed before the log is closed and the handler
        // reset for the next test.
        ExceptionHandler::setPresenter(nullptr);
        ExceptionHandler::closeLog();
        ExceptionHandler::resetForTests();
        ItemFixture::TearDown();
    }

    // Queues one answer and triggers; the chooser pops it, and with no answer queued it returns
    // nullopt, which acts as Cancel.
    void exportTo(const QString& typed, int type) {
        chooser.answers.push_back(FileChooser::Choice{home.file(typed), type});
        exportAction.trigger();
    }
    void importFrom(const QString& name, int type) {
        chooser.answers.push_back(FileChooser::Choice{home.file(name), type});
        importAction.trigger();
    }
    // The information boxes shown, as "title|text".
    QStringList boxes() const {
        QStringList out;
        for (const auto& b : commands.boxes.shown)
            if (b.kind == Prompts::Kind::Information) {
                EXPECT_EQ(b.owner, &commands.window);
                out << b.title + "|" + b.text;
            }
        return out;
    }
    int questions() const {
        return int(std::count_if(commands.boxes.shown.begin(), commands.boxes.shown.end(),
                                 [](const auto& b) { return b.kind == Prompts::Kind::Question; }));
    }
    QByteArray read(const QString& name) const { return testsupport::readFile(home.file(name)); }

    // Declared in this order because the actions take formats and chooser by reference.
    ImpExpFactory formats{items};
    FakeFileChooser chooser;
    ImportAction importAction{commands, formats, chooser};
    ExportAction exportAction{commands, formats, chooser};
    QStringList errors;
};

// No answers are queued, so both dialogs are cancelled; export is request 0 because it is
// triggered first.
TEST_F(ImpExpActionsTest, TheChooserOffersTheTwoFormatsOnly) {
    exportAction.trigger();
    importAction.trigger();
    ASSERT_EQ(chooser.requests.size(), 2u);
    const auto& exp = chooser.requests[0];
    const auto& imp = chooser.requests[1];
    EXPECT_EQ(exp.title, "Export");
    EXPECT_EQ(exp.approveText, "Export");
    EXPECT_EQ(exp.mode, FileChooser::Mode::Save);
    EXPECT_EQ(imp.title, "Import");
    EXPECT_EQ(imp.approveText, "Import");
    EXPECT_EQ(imp.mode, FileChooser::Mode::Open);
    for (const auto& request : chooser.requests) {
        ASSERT_EQ(request.types.size(), 2u);
        EXPECT_EQ(request.types[CSV].description, "Outlook csv files (*.csv)");
        EXPECT_EQ(request.types[ICS].description, "iCalendar files (*.ics)");
        // Extension matching ignores case: "A.CSV" is accepted as csv but not as ics.
        EXPECT_TRUE(request.types[CSV].accept(QFileInfo("/nowhere/A.CSV")));
        EXPECT_FALSE(request.types[ICS].accept(QFileInfo("/nowhere/A.CSV")));
    }
    EXPECT_EQ(chooser.owners, (std::vector<QWidget*>{&commands.window, &commands.window}));
    // Cancelled: nothing happened.
    EXPECT_TRUE(commands.boxes.shown.empty());
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files).isEmpty());
}

// The chosen extension is appended unless the name already ends with it in any case, so "x.ics"
// chosen as csv becomes "x.ics.csv".
TEST_F(ImpExpActionsTest, ExportAddsTheExtensionOfTheChosenFormat) {
    addItem("one");
    struct Case {
        int type;
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {CSV, "out", "out.csv"}, {CSV, "OUT2.CSV", "OUT2.CSV"}, {CSV, "x.ics", "x.ics.csv"},
        {ICS, "x", "x.ics"},     {ICS, "a.b.ICS", "a.b.ICS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportAction::finalExportPath(c.typed, c.type == CSV ? ".csv" : ".ics"), c.written);
        exportTo(c.typed, c.type);
        ASSERT_TRUE(QFileInfo::exists(home.file(c.written))) << c.written;
        // The format is the chosen type's, whatever the name says.
        EXPECT_TRUE(read(c.written).startsWith(c.type == CSV ? "\"Subject\"" : "BEGIN:VCALENDAR")) << c.written;
    }
    // Five cases give five distinct files and five success boxes.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files).size(), 5);
    EXPECT_EQ(boxes().size(), 5);
    EXPECT_EQ(boxes().first(), "Export|Exported 1 record(s).");
}

// Each case runs with a cleared box list; the question is asked only when the final path already
// exists.
TEST_F(ImpExpActionsTest, AnExistingFileIsReplacedOnlyAfterYes) {
    for (const char* s : {"a", "b", "c"})
        addItem(s);
    const QByteArray old = "old contents";
    struct Case {
        const char* typed;
        std::optional<bool> answer; // none: no question expected
        bool written;
    };
    const Case cases[] = {
        {"fresh.csv", std::nullopt, true},
        {"keep.csv", false, false},
        {"replace.csv", true, true},
        {"keep2", false, false}, // the question is about keep2.csv, the file that would be written
        {"replace2", true, true},
    };
    for (const Case& c : cases) {
        const QString final = ExportAction::finalExportPath(c.typed, ".csv");
        if (c.answer) {
            // Old contents are planted at the final path, so for "keep2" the file checked is
            // keep2.csv.
            testsupport::writeFile(home.file(final), old);
            commands.boxes.confirmAnswers.push_back(*c.answer);
        }
        commands.boxes.shown.clear();
        exportTo(c.typed, CSV);
        EXPECT_EQ(questions(), c.answer ? 1 : 0) << c.typed;
        if (c.answer) {
            EXPECT_EQ(commands.boxes.shown[0].title, "Confirm Overwrite");
            EXPECT_EQ(commands.boxes.shown[0].text, "Overwrite existing file ?");
            EXPECT_EQ(commands.boxes.shown[0].owner, &commands.window);
        }
        // A file that was never there reads as different from old, so fresh.csv counts as written.
        EXPECT_EQ(read(final) != old, c.written) << c.typed;
        EXPECT_EQ(boxes(), c.written ? QStringList{"Export|Exported 3 record(s)."} : QStringList()) << c.typed;
    }
    EXPECT_FALSE(QFileInfo::exists(home.file("keep2"))) << "nothing is written under the bare name";
}

// Boxes are not cleared here, so the list accumulates over the whole test.
TEST_F(ImpExpActionsTest, CountsAreShownOnlyForSuccess) {
    exportTo("empty", CSV);
    EXPECT_EQ(boxes(), QStringList{"Export|Exported 0 record(s)."});
    // Exporting an empty list as a calendar fails: one error, no file, no count box.
    exportTo("empty", ICS); // an empty list is no calendar
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(home.file("empty.ics")));

    // A csv with the header row and one record whose reminder is on.
    testsupport::writeFile(home.file("one.csv"), "Subject,Reminder On/Off,Reminder Date,Reminder Time\nOne,True,1/2/30,8:00 AM\n");
    importFrom("one.csv", CSV);
    // The same file read as ics is an error and adds no box.
    importFrom("one.csv", ICS); // not a calendar: reported, no count
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(boxes(), (QStringList{"Export|Exported 0 record(s).", "Import|Imported 1 record(s)."}));
    ASSERT_EQ(model->getSize(), 1);
    const auto item = model->getItem(0);
    EXPECT_EQ(item->getSummary(), "One");
    EXPECT_NE(item->getAlarmRunnable(), nullptr) << "the imported alarm is scheduled";
    EXPECT_NE(item->getView(), nullptr) << "imported items have their widgets";
}

} // namespace
} // namespace itemtest
