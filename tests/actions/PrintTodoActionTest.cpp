/*
 * Tests the print command from the selection dialog through to the printed PDF. Each test starts
 * with three fixture items and runs the command through `run`, which answers the modal selection
 * dialog by script and hands the printer to a setup callback. The test then reads the result back
 * with the `pdftotext` and `pdfinfo` programs. `SetUp` routes every report from `ExceptionHandler`
 * into `errors` as one "title:text" string, and `TearDown` undoes this so no presenter or open log
 * carries into the next test.
 */
#include "actions/PrintTodoAction.h"
#include "model/ExceptionHandler.h"
#include "print/TodoSelectDialog.h"
#include "utils/CheckBoxSelectionModel.h"
#include "utils/JCheckBoxList.h"

#include "ItemFixture.h"
#include "../print/PrintTestSupport.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>

using printtest::onNextModal;

namespace {

class PrintTodoActionTest : public itemtest::ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        ExceptionHandler::resetForTests();
        // Joining title and text into one string lets a single check cover both, e.g.
        // "Exception:PrintFailure…" in the failure test.
        ExceptionHandler::setPresenter([this](const QString& title, const QString& text) {
            errors << title + ":" + text;
        });
        // The items land in rows 0, 1 and 2 in this order, which the preselection checks rely on.
        first = addItem("Buy milk", 0, false, "two litres\nskimmed");
        second = addItem("Call Bob", 0, true, "about the car");
        third = addItem("Water plants", 0, false, "");
    }
    void TearDown() override {
        // Done in reverse order of `SetUp`: the presenter points into this fixture, so it must be
        // cleared before the fixture goes away.
        ExceptionHandler::setPresenter(nullptr);
        ExceptionHandler::closeLog();
        ExceptionHandler::resetForTests();
        ItemFixture::TearDown();
    }

    // Runs the command; the selection dialog gets `select` (which returns whether to press
    // Print...) and the printer is set up by `setUp` (false: cancelled). Returns what the
    // selection dialog had ticked when it came up.
    std::vector<int> run(const std::shared_ptr<TodoItem>& item, std::function<bool(TodoSelectDialog*)> select,
                         PrintTodoAction::PrinterDialog setUp) {
        std::vector<int> preselected;
        // The handler is queued before `trigger()`, because the selection dialog runs modally and
        // `trigger()` does not return until it closes. Capturing `preselected` by reference is
        // fine, since the dialog is gone by the time `run` returns.
        onNextModal<TodoSelectDialog>([&preselected, select](TodoSelectDialog* dialog) {
            // The ticks are read before `select` runs, so the result is the state the dialog
            // opened with, not what the test changed.
            const CheckBoxSelectionModel& ticks = *dialog->getList()->getCheckboxSelectionModel();
            for (int i = 0; i < dialog->getList()->model()->rowCount(); ++i) {
                if (ticks.isSelectedIndex(i))
                    preselected.push_back(i);
            }
            if (select(dialog))
                dialog->getOkButton()->click();
            else
                dialog->getCancelButton()->click();
        });
        PrintTodoAction action(commands, item, nullptr, std::move(setUp));
        action.trigger();
        return preselected;
    }
    // A printer dialog that prints to a PDF file with the given page range and copies.
    PrintTodoAction::PrinterDialog toPdf(int from = 0, int to = 0, int copies = 1) {
        // Records the owner widget and document name the action passed in, so tests can check them
        // after `run` returns.
        return [this, from, to, copies](QPrinter& printer, QWidget* owner) {
            printerOwner = owner;
            docName = printer.docName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            // With `from` left at 0 the printer keeps its default range, so every page is printed.
            if (from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(from, to);
            }
            printer.setCopyCount(copies);
            return true;
        };
    }
    // Waits up to 30 seconds. A tool that does not finish fails the test but still returns
    // whatever output it had written.
    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static QString pdfText(const QString& file) { return run("pdftotext", {"-layout", file, "-"}); }
    static int pdfPages(const QString& file) {
        const QString info = run("pdfinfo", {file});
        // Returns -1 when `pdfinfo` prints no "Pages:" line (for example, for an unreadable file),
        // so page-count checks fail instead of matching by chance.
        const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    std::shared_ptr<TodoItem> first, second, third;
    QString pdf = home.file("out.pdf");
    QWidget* printerOwner = nullptr;
    QString docName;
    QStringList errors;
};

// Keeps whatever the dialog preselected and presses Print.
const auto pressPrint = [](TodoSelectDialog*) { return true; };

} // namespace

TEST_F(PrintTodoActionTest, WindowCommandPreselectsEveryItemAndItemCommandItsOwn) {
    int asked = 0;
    const auto cancelled = [&asked](QPrinter&, QWidget*) {
        ++asked;
        return false;
    };
    // With no item (the window command) all three rows start ticked. Cancelling the selection
    // never reaches the printer callback, which is why `asked` stays 0.
    EXPECT_EQ(run(nullptr, [](TodoSelectDialog*) { return false; }, cancelled), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(asked, 0) << "a cancelled selection asks for no printer";
    // For an item command only that item's row (1 here) is ticked. The printer callback then
    // cancels, so no file is written and no message box is shown.
    EXPECT_EQ(run(second, pressPrint, cancelled), std::vector<int>{1});
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(commands.boxes.shown.empty());
    EXPECT_TRUE(errors.isEmpty());

    PrintTodoAction action(commands, first, nullptr);
    EXPECT_EQ(action.text(), "&Print...");
    EXPECT_EQ(action.toolTip(), "Print");
    EXPECT_FALSE(action.icon().isNull());
}

TEST_F(PrintTodoActionTest, ChosenItemsArePrintedToPdf) {
    // Unticking row 1 must leave "Call Bob" out of the PDF, while the other two still appear in
    // list order.
    run(nullptr, [this](TodoSelectDialog* dialog) {
        // Untick the middle item: only the chosen ones are printed.
        dialog->getList()->getCheckboxSelectionModel()->removeSelectionInterval(1, 1);
        return true;
    }, toPdf());
    EXPECT_EQ(printerOwner, &commands.window);
    EXPECT_EQ(docName, "Veskal!");
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    for (const char* expected : {"Veskal!", "Buy milk", "two litres", "skimmed", "Water plants", "Page 1",
                                 "Dec 1, 2024 12:00 AM"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Call Bob"));
    EXPECT_LT(text.indexOf("Buy milk"), text.indexOf("Water plants"));
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Title:\\s+Veskal!")));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PrintTodoActionTest, PageRangeAndCopiesAreHonoured) {
    // Enough two-line items to spread over several pages, so that printing only page 2 can be told
    // apart from printing everything.
    for (int i = 0; i < 120; ++i)
        addItem(QString("extra %1").arg(i), 0, false, "one\ntwo");
    // Pages 2 to 2, two copies: the PDF should hold exactly two pages, both showing "Page 2".
    run(nullptr, pressPrint, toPdf(2, 2, 2));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 2) << "page 2, twice";
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count("Page 2"), 2);
    EXPECT_FALSE(text.contains("Page 1"));
    EXPECT_FALSE(text.contains("Page 3"));
}

TEST_F(PrintTodoActionTest, PrintingFailuresAreReported) {
    // Saving into a folder that does not exist makes printing fail. One report is expected, naming
    // the path, plus a log file in the user folder.
    run(nullptr, pressPrint, [this](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(home.file("no/such/folder/out.pdf"));
        return true;
    });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Exception:PrintFailure")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("no/such/folder/out.pdf"));
    EXPECT_TRUE(QFile(home.userDir() + "/veskal-log.txt").exists());
}

// The whole way as the user goes: the selection dialog, then the platform's print dialog,
// which prints to a PDF file when there is no printer.
TEST_F(PrintTodoActionTest, ThroughThePlatformPrintDialog) {
    // The test counts on the platform dialog defaulting to a PDF file, which it only does when no
    // printer is installed.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "printers are installed: the dialog would not default to a PDF file";
    const QString file = PrintTodoAction::defaultPdfFile();
    EXPECT_EQ(file, QDir::home().filePath("veskal.pdf"));
    QFile::remove(file);
    // Registered before `run`, so it answers the platform print dialog that comes up after the
    // selection dialog. The dialog is accepted with its defaults.
    onNextModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    // An empty printer callback makes the action open the platform dialog itself, which writes to
    // `defaultPdfFile()`.
    run(nullptr, pressPrint, {});
    ASSERT_TRUE(QFile::exists(file));
    const QString text = pdfText(file);
    for (const char* expected : {"Veskal!", "Buy milk", "Call Bob", "Water plants", "Page 1"})
        EXPECT_TRUE(text.contains(expected)) << expected;
    EXPECT_TRUE(errors.isEmpty());
    QFile::remove(file);
}
