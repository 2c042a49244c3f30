/*
 * Tests the print item-selection dialog against a fixture that adds four items, "zero" to "three".
 * Each test opens the dialog through open() with a preselection and drives it by clicking its
 * buttons or the row check boxes. Results are read back either as ticked rows from the check-box
 * selection model or as the accepted item list. Error prompts are recorded in the fixture's fake
 * prompt list, commands.boxes.shown, so tests can count and inspect them without a message box
 * blocking. expectNoSelectionError groups the checks for pressing Print... when nothing is ticked.
 */
#include "print/TodoSelectDialog.h"
#include "utils/CheckBoxSelectionModel.h"
#include "utils/JCheckBoxList.h"

#include "../actions/ItemFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using Items = TodoSelectDialog::Items;

class TodoSelectDialogTest : public itemtest::ItemFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first because addItem relies on the fixture it prepares; all keeps
        // the items in the order they were added, which the tests expect to match the row order.
        ItemFixture::SetUp();
        for (const char* s : {"zero", "one", "two", "three"})
            all.push_back(addItem(s));
    }
    std::unique_ptr<TodoSelectDialog> open(const Items& preselection) {
        // show() instead of exec() returns at once, so the test can keep driving the dialog; the
        // returned pointer owns it.
        auto dialog = std::make_unique<TodoSelectDialog>(commands, preselection);
        dialog->show();
        return dialog;
    }
    static std::vector<int> ticked(const TodoSelectDialog& dialog) {
        // Asks the check-box selection model about every row from 0 to rowCount-1, so rows come
        // out in ascending order; preselecting all[2] gives {2}.
        std::vector<int> rows;
        for (int i = 0; i < dialog.getList()->model()->rowCount(); ++i) {
            if (dialog.getList()->getCheckboxSelectionModel()->isSelectedIndex(i))
                rows.push_back(i);
        }
        return rows;
    }
    // A click on the row's check box, as the user ticks it.
    static void tick(TodoSelectDialog& dialog, int row) {
        JCheckBoxList* list = dialog.getList();
        // visualRect is in viewport coordinates, which is why the click goes to the viewport; the
        // point is 6 pixels in from the row's left edge, at its vertical centre.
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.x() + 6, r.center().y()));
    }
    // boxes is the running total of prompts shown so far, not the count from this call, so each
    // caller passes the total it expects after this refusal.
    void expectNoSelectionError(TodoSelectDialog& dialog, std::size_t boxes) {
        dialog.getOkButton()->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.wasAccepted());
        EXPECT_FALSE(dialog.getTodoItems().has_value());
        // ASSERT stops the helper before back() could be called on an empty list.
        ASSERT_EQ(commands.boxes.shown.size(), boxes);
        const FakePrompts::Shown& box = commands.boxes.shown.back();
        EXPECT_EQ(box.owner, &dialog);
        EXPECT_EQ(box.title, "Print");
        EXPECT_EQ(box.text, "No items have been selected.");
        EXPECT_EQ(box.kind, Prompts::Kind::Error);
    }

    Items all;
};

} // namespace

TEST_F(TodoSelectDialogTest, LooksAsItShould) {
    auto dialog = open({});
    EXPECT_EQ(dialog->windowTitle(), "Print");
    EXPECT_EQ(dialog->parentWidget(), &commands.window);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_NE(dialog->findChild<QLabel*>()->text().indexOf("Select to-do items to print:"), -1);
    // 380x300 is both the opening size and the minimum, so shrinking to 100x100 is clamped back.
    EXPECT_EQ(dialog->size(), QSize(380, 300));
    dialog->resize(100, 100);
    EXPECT_EQ(dialog->size(), QSize(380, 300)) << "the minimum";
    // Select All, Clear All at the left; Print... and Cancel at the right.
    QPushButton* buttons[] = {dialog->getSelectAllButton(), dialog->getClearAllButton(), dialog->getOkButton(),
                              dialog->getCancelButton()};
    const char* texts[] = {"Select All", "Clear All", "Print...", "Cancel"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->text(), texts[i]);
        if (i > 0) {
            EXPECT_GT(buttons[i]->x(), buttons[i - 1]->geometry().right());
        }
    }
    // right() is the last pixel inside, so right()+1 is the first pixel after; Clear All starts
    // exactly 4 pixels after Select All.
    EXPECT_EQ(buttons[1]->x(), buttons[0]->geometry().right() + 1 + 4);
    EXPECT_GT(buttons[2]->x(), buttons[1]->geometry().right() + 4 + 1) << "the stretch between";
    EXPECT_TRUE(dialog->getOkButton()->isDefault());
    EXPECT_FALSE(dialog->getSelectAllButton()->autoDefault());
    QStringList rows;
    for (int i = 0; i < 4; ++i)
        rows << dialog->getList()->model()->index(i, 0).data().toString();
    EXPECT_EQ(rows, QStringList({"zero", "one", "two", "three"}));
}

TEST_F(TodoSelectDialogTest, PreselectionTicksTheSameObjectsOnly) {
    // Matching is by object identity: a new item with the same text "two" is not ticked.
    EXPECT_EQ(ticked(*open({all[2]})), std::vector<int>{2});
    EXPECT_EQ(ticked(*open(all)), (std::vector<int>{0, 1, 2, 3}));
    auto lookalike = TodoItem::create(items, "two");
    EXPECT_TRUE(ticked(*open({lookalike})).empty());
}

TEST_F(TodoSelectDialogTest, ResultIsInRowOrderWhateverTheTickOrder) {
    auto dialog = open({});
    // Rows are ticked in the order 3, 1, 2, but the result comes back as all[1], all[2], all[3].
    for (int row : {3, 1, 2})
        tick(*dialog, row);
    dialog->getOkButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->wasAccepted());
    EXPECT_EQ(dialog->getTodoItems(), (Items{all[1], all[2], all[3]}));
    EXPECT_TRUE(commands.boxes.shown.empty());
}

TEST_F(TodoSelectDialogTest, NothingTickedIsRefusedWithAnError) {
    // Clear All also removes the preselected tick on row 0, so OK is refused and the dialog stays
    // open.
    auto dialog = open({all[0]});
    dialog->getClearAllButton()->click();
    expectNoSelectionError(*dialog, 1);
    dialog->getSelectAllButton()->click();
    EXPECT_EQ(ticked(*dialog), (std::vector<int>{0, 1, 2, 3}));
    // Cancel shows no prompt of its own, so the count stays at the one from the refusal.
    dialog->getCancelButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->getTodoItems().has_value());
    EXPECT_EQ(commands.boxes.shown.size(), 1u);
}

TEST_F(TodoSelectDialogTest, AnEmptyListCannotBePrinted) {
    for (const auto& item : all)
        model->deleteItem(item);
    auto dialog = open({});
    EXPECT_EQ(dialog->getList()->model()->rowCount(), 0);
    dialog->getSelectAllButton()->click();
    EXPECT_TRUE(dialog->getList()->getCheckboxSelectionModel()->isSelectionEmpty());
    expectNoSelectionError(*dialog, 1);
}

TEST_F(TodoSelectDialogTest, CompletedItemsAreStruckThrough) {
    // Only row 1 is completed; its font is struck out while its text is still plain "one".
    all[1]->toggleCompletedStatus();
    auto dialog = open({});
    const auto font = [&dialog](int row) {
        return dialog->getList()->model()->index(row, 0).data(Qt::FontRole).value<QFont>();
    };
    EXPECT_TRUE(font(1).strikeOut());
    EXPECT_FALSE(font(0).strikeOut());
    EXPECT_EQ(dialog->getList()->model()->index(1, 0).data().toString(), "one");
}

// The window-wide command preselects every item: a long list opens at once, every row ticked,
// and a tick taken off by hand leaves just that item out.
TEST_F(TodoSelectDialogTest, AListOfThousandsOpensAtOnce) {
    items.viewFactory = nullptr; // the list's own widgets are not what is measured
    while (all.size() < 10'000)
        all.push_back(addItem(QString("item %1").arg(all.size())));
    QElapsedTimer clock;
    clock.start();
    auto dialog = open(all);
    // The limit is 4000 ms for constructing and showing the dialog with all rows preselected.
    EXPECT_LT(clock.elapsed(), 4'000);
    const CheckBoxSelectionModel& ticks = *dialog->getList()->getCheckboxSelectionModel();
    EXPECT_EQ(ticks.getMinSelectionIndex(), 0);
    EXPECT_EQ(ticks.getMaxSelectionIndex(), 9'999);
    EXPECT_EQ(ticked(*dialog).size(), 10'000u);
    // Row 1 is already ticked, so this click removes its tick.
    tick(*dialog, 1);
    dialog->getOkButton()->click();
    ASSERT_TRUE(dialog->getTodoItems().has_value());
    Items expected = all;
    // Removing index 1 drops "one", matching the unticked row.
    expected.removeAt(1);
    EXPECT_EQ(*dialog->getTodoItems(), expected);
}
