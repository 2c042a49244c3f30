/*
 * Drives the print command through the real window and checks which rows the item selection dialog
 * opens with ticked, and which widget owns it. It does this for the toolbar's print button, which
 * should tick every item, and for the print entry at the end of one item's title menu, which
 * should tick only that item. A second test has the printer write a PDF to a symlink to /dev/full.
 * It checks that the write failure reaches both the error display and the log file, with the path
 * and the system's message. The dialog hook must be armed before the command is invoked, because
 * the command opens the dialog modally and only returns once it is closed.
 */
#include "actions/PrintTodoAction.h"
#include "model/StoppableRunnable.h"
#include "model/TodoItem.h"
#include "model/widgets/BlindPopupMenuMouseListener.h"
#include "model/widgets/TodoItemWidgets.h"
#include "print/TodoSelectDialog.h"
#include "utils/CheckBoxSelectionModel.h"
#include "utils/JCheckBoxList.h"

#include "../app/UITestFixture.h"
#include "PrintTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cerrno>
#include <cstring>

using printtest::onNextModal;

namespace {

// Uses start, ui, home, prompts and errors from UITestFixture. preselectionOf sets owner on each
// call, and the test checks it right after.
class PrintCommandsTest : public UITestFixture {
protected:
    // Runs invoke, notes what the selection dialog shows ticked and who owns it, and leaves
    // the dialog with Escape.
    std::vector<int> preselectionOf(const std::function<void()>& invoke) {
        // Captured by reference. The hook runs inside invoke's modal loop, so the vector is filled
        // before invoke returns.
        std::vector<int> ticked;
        // Reset on each call, so a dialog that never shows leaves null rather than the previous
        // call's owner.
        owner = nullptr;
        onNextModal<TodoSelectDialog>([this, &ticked](TodoSelectDialog* dialog) {
            owner = dialog->parentWidget();
            for (int i = 0; i < dialog->getList()->model()->rowCount(); ++i) {
                if (dialog->getList()->getCheckboxSelectionModel()->isSelectedIndex(i))
                    ticked.push_back(i);
            }
            // The dialog is made active and the wait lasts until focus is inside it, so the Escape
            // key goes to the dialog and not to the main window.
            QApplication::setActiveWindow(dialog);
            testsupport::waitUntil([dialog] { return QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()); });
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
        });
        // Must follow onNextModal: the hook is a polling timer, and its ticks are handled while
        // the dialog's modal loop runs.
        invoke();
        return ticked;
    }
    QWidget* owner = nullptr;
};

} // namespace

TEST_F(PrintCommandsTest, WindowCommandsPreselectEveryItemAndAnItemsMenuOnlyThatItem) {
    start();
    std::vector<std::shared_ptr<TodoItem>> items;
    for (const char* s : {"a", "b", "c"}) {
        items.push_back(TodoItem::create(*ui, s));
        ui->getModel()->add(items.back());
    }
    QAction* print = ui->getPrintTodoAction();
    ASSERT_NE(qobject_cast<PrintTodoAction*>(print), nullptr);
    EXPECT_TRUE(print->isEnabled());

    auto* button = qobject_cast<QToolButton*>(ui->getToolbar()->widgetForAction(print));
    ASSERT_NE(button, nullptr);
    // All three items, in model order, are ticked when printing from the window.
    EXPECT_EQ(preselectionOf([button] { QTest::mouseClick(button, Qt::LeftButton); }), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(owner, ui.get());

    QMenu* menu = dynamic_cast<TodoItemWidgets&>(*items[1]->getView()).titlePopup()->prepareMenu();
    QAction* itemPrint = menu->actions().constLast();
    ASSERT_NE(qobject_cast<PrintTodoAction*>(itemPrint), nullptr);
    // The item's entry is its own PrintTodoAction, distinct from the window's, yet its dialog is
    // still owned by the main window.
    EXPECT_NE(itemPrint, print);
    EXPECT_EQ(itemPrint->text(), "&Print...");
    EXPECT_EQ(preselectionOf([itemPrint] { itemPrint->trigger(); }), std::vector<int>{1});
    EXPECT_EQ(owner, ui.get());

    // Both dialogs were left with Escape, so no prompt and no error may have been recorded.
    EXPECT_TRUE(prompts.shown.empty()) << "cancelling prints nothing and shows nothing";
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PrintCommandsTest, APrintoutThatCannotBeWrittenIsReportedNamingTheFileAndTheCause) {
    start();
    const auto item = TodoItem::create(*ui, "one page");
    ui->getModel()->add(item);
    const QString link = home.userDir() + "/printout.pdf";
    // /dev/full takes the open but fails every write with ENOSPC, so the failure only appears once
    // the printout's bytes are written.
    ASSERT_TRUE(QFile::link("/dev/full", link));
    // The callback configures the printer to write a PDF to the link, and returns true so printing
    // goes on without a printer dialog.
    PrintTodoAction print(*ui, item, nullptr, [&link](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(link);
        return true;
    });
    // Return accepts the selection dialog with the item as it is preselected, so printing actually
    // starts.
    onNextModal<TodoSelectDialog>([](TodoSelectDialog* dialog) {
        QApplication::setActiveWindow(dialog);
        testsupport::waitUntil([dialog] { return QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()); });
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Return);
    });
    print.trigger();

    // The expected message names the link's path, followed by the platform's own text for ENOSPC.
    const QString cause = "Cannot write the printout to " + link + " (" + QString::fromLocal8Bit(std::strerror(ENOSPC)) + ")";
    EXPECT_EQ(errors, QStringList{"Exception:PrintFailure\n\n" + cause});
    // The log is closed first, so everything written to it is in the file before it is read back.
    ExceptionHandler::closeLog();
    EXPECT_TRUE(testsupport::readFile(home.userDir() + "/veskal-log.txt").contains("PrintFailure - " + cause.toUtf8()));
}
