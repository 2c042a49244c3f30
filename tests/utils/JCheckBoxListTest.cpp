/*
 * Tests JCheckBoxList, a list whose check-box ticks live in a CheckBoxSelectionModel kept apart
 * from the view's ordinary highlight selection. The fixture builds a six-row list under the Fusion
 * style, shows it and waits until it holds focus, because key and mouse events sent later must
 * reach it. Helpers read the ticked rows back from the tick model, set the highlight through the
 * view's QItemSelectionModel, and send Space or mouse clicks. The tests cover Space on highlighted
 * rows, tabbing into the list, clicks inside and outside the hotspot at each row's left, an empty
 * list, the tick model's intervals and change signal, and what each row paints.
 */
#include "utils/CheckBoxSelectionModel.h"
#include "utils/JCheckBoxList.h"

#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets a fresh fixture, so ticks, highlights and spacing never carry over from one test
// to the next.
class CheckBoxListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed style keeps the indicator width and row geometry used by the pixel checks
        // independent of the desktop's default style.
        fusion.reset(QStyleFactory::create("Fusion"));
        list = std::make_unique<JCheckBoxList>(QStringList{"zero", "one", "two", "three", "four", "five"});
        list->setStyle(fusion.get());
        list->resize(200, 300);
        list->show();
        // Focus only lands in the active window, so the list's window is activated first; the
        // ASSERT ends the test in SetUp if focus never arrives.
        QApplication::setActiveWindow(list.get());
        list->setFocus();
        ASSERT_TRUE(testsupport::waitUntil([this] { return QApplication::focusWidget() == list.get(); }));
    }

    CheckBoxSelectionModel& ticks() { return *list->getCheckboxSelectionModel(); }
    // Scans every row of the view's model, so the result is in ascending row order, which is the
    // order the tests compare against; an empty vector means nothing is ticked.
    std::vector<int> ticked() {
        std::vector<int> rows;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            if (ticks().isSelectedIndex(i))
                rows.push_back(i);
        return rows;
    }
    // Replaces the highlight with exactly the given rows, in any order; an empty list only clears
    // it.
    void highlight(std::initializer_list<int> rows) {
        list->selectionModel()->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
    }
    // Returns the row's rectangle in viewport coordinates, the same coordinates click() sends its
    // events in.
    QRect row(int i) { return list->visualRect(list->model()->index(i, 0)); }
    // Sends to whichever widget holds focus rather than to the list itself, so the key takes the
    // route a real keypress would.
    void space() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        // Item views receive mouse events on their viewport, so clicks go there, with no modifier
        // held.
        QTest::mouseClick(list->viewport(), button, Qt::NoModifier, at);
    }

    // Declared before the list so it is destroyed after it: members are destroyed in reverse
    // order, and the list must never outlive its style.
    std::unique_ptr<QStyle> fusion;
    std::unique_ptr<JCheckBoxList> list;
};

} // namespace

// Space toggles only the lowest highlighted row: with rows 5 and 2 highlighted only row 2 is
// ticked; highlighting row 5 alone ticks it, and a second Space unticks it again, leaving {2}.
TEST_F(CheckBoxListTest, SpaceTicksTheLowestHighlightedRowOnly) {
    highlight({});
    space();
    EXPECT_TRUE(ticked().empty()) << "nothing highlighted";
    highlight({5, 2});
    space();
    EXPECT_EQ(ticked(), std::vector<int>{2});
    highlight({5});
    space();
    EXPECT_EQ(ticked(), (std::vector<int>{2, 5}));
    space();
    EXPECT_EQ(ticked(), std::vector<int>{2});
    // With a modifier Space is the list's own key again and ticks nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(ticked(), std::vector<int>{2});
}

TEST_F(CheckBoxListTest, SpaceTicksTheMarkedRowWhenTheListIsTabbedInto) {
    // The user tabs from a button into the list: the first row shows the focus mark, and
    // Space ticks it.
    QWidget window;
    // The button comes first in the layout, so one Tab moves focus from it into the list.
    auto* before = new QPushButton("before", &window);
    auto* tabbed = new JCheckBoxList(QStringList{"zero", "one", "two"}, &window);
    // The fixture's style outlives this window, which is a local of the test body and is destroyed
    // before TearDown.
    tabbed->setStyle(fusion.get());
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(tabbed);
    window.show();
    QApplication::setActiveWindow(&window);
    before->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([before] { return QApplication::focusWidget() == before; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Later keys go to the focus widget, so the test stops here if Tab took focus elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), tabbed);
    // No highlight was set, so row 0 as the current index is the focus mark alone.
    EXPECT_EQ(tabbed->currentIndex().row(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(tabbed->getCheckboxSelectionModel()->isSelectedIndex(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Row 0 is still ticked after Space on row 1, so Space adds a tick on the current row rather
    // than moving the earlier one.
    EXPECT_TRUE(tabbed->getCheckboxSelectionModel()->isSelectedIndex(0));
    EXPECT_TRUE(tabbed->getCheckboxSelectionModel()->isSelectedIndex(1)) << "Down moves the mark and the row with it";
}

TEST_F(CheckBoxListTest, ReleaseWithinTheHotspotToggles) {
    const int hotspot = list->hotspot();
    // With the default spacing rows start at x 0, so x = hotspot - 1 lies inside the hotspot; a
    // width above 8 keeps that point clear of its left edge.
    ASSERT_GT(hotspot, 8);
    click({hotspot - 1, row(1).center().y()});
    EXPECT_EQ(ticked(), std::vector<int>{1});
    click({hotspot - 1, row(1).center().y()});
    EXPECT_TRUE(ticked().empty());

    // Further right only the highlight moves.
    click({hotspot + 5, row(3).center().y()});
    EXPECT_TRUE(ticked().empty());
    EXPECT_EQ(list->selectionModel()->selectedIndexes().value(0).row(), 3);

    // Below the last row: the last row; any button.
    click({2, row(5).bottom() + 40}, Qt::RightButton);
    EXPECT_EQ(ticked(), std::vector<int>{5});
}

// The hit test is inclusive and measured from the row's left edge: if rows started at x 7 and the
// hotspot were 20, a click at x 27 would tick and one at x 28 would not.
TEST_F(CheckBoxListTest, TheHotspotEndsExactlyItsWidthRightOfTheRowsLeftEdge) {
    list->setSpacing(7); // rows then start right of the viewport's edge
    // Lets the view lay its rows out again with the new spacing before visualRect is read.
    QApplication::processEvents();
    const QRect r = row(2);
    ASSERT_GT(r.x(), 0);
    const int last = r.x() + list->hotspot();
    // Keeps the outside point within the row, so a miss there comes from the hotspot and not from
    // leaving the row.
    ASSERT_LT(last + 1, r.right());
    click({last + 1, r.center().y()});
    EXPECT_TRUE(ticked().empty()) << "one pixel beyond the hotspot";
    click({last, r.center().y()});
    EXPECT_EQ(ticked(), std::vector<int>{2}) << "the hotspot's last pixel";
}

// On an empty list there is no row under the click and no last row to fall back on; the spy counts
// valueChanged emissions, which must stay at zero.
TEST_F(CheckBoxListTest, ReleaseOnAnEmptyListDoesNothing) {
    JCheckBoxList empty;
    empty.resize(100, 100);
    empty.show();
    QSignalSpy changes(empty.getCheckboxSelectionModel(), &CheckBoxSelectionModel::valueChanged);
    QTest::mouseClick(empty.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(changes.count(), 0);
}

// valueChanged carries the changed range low to high: adding (4, 1) reports (1, 4), removing (2,
// 3) reports (2, 3), and clearing the ticks on 1 and 4 reports (1, 4); the empty interval and the
// repeated tick emit nothing, giving three signals.
TEST_F(CheckBoxListTest, TickModelIntervalsAndChanges) {
    QSignalSpy changes(&ticks(), &CheckBoxSelectionModel::valueChanged);
    ticks().addSelectionInterval(4, 1);
    EXPECT_EQ(ticked(), (std::vector<int>{1, 2, 3, 4}));
    ticks().removeSelectionInterval(2, 3);
    EXPECT_EQ(ticked(), (std::vector<int>{1, 4}));
    ticks().setSelectionInterval(0, -1); // an empty list's "every row"
    ticks().addSelectionInterval(1, 1);  // no change
    EXPECT_EQ(ticked(), (std::vector<int>{1, 4}));
    ticks().clearSelection();
    EXPECT_TRUE(ticks().isSelectionEmpty());
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes[0], (QList<QVariant>{1, 4}));
    EXPECT_EQ(changes[1], (QList<QVariant>{2, 3}));
    EXPECT_EQ(changes[2], (QList<QVariant>{1, 4}));
}

// Grabs the viewport with row 1 highlighted and nothing ticked, ticks every row and grabs again;
// each row must differ somewhere in the check-box columns and nowhere right of them.
TEST_F(CheckBoxListTest, RowsShowTheirTicksAndNeverTheHighlight) {
    highlight({1});
    const QImage plain = list->viewport()->grab().toImage();
    ticks().addSelectionInterval(0, 5);
    // Lets the view handle its pending update after the ticks change before the second grab.
    QApplication::processEvents();
    const QImage allTicked = list->viewport()->grab().toImage();
    // The box is taken to span from x 4 to 4 plus the style's indicator width; the loop scans
    // those columns row by row and stops at the first differing pixel.
    const int boxRight = 4 + fusion->pixelMetric(QStyle::PM_IndicatorWidth);
    for (int i = 0; i < 6; ++i) {
        const QRect r = row(i);
        bool differs = false;
        for (int x = r.left() + 4; x < boxRight && !differs; ++x)
            for (int y = r.top(); y <= r.bottom() && !differs; ++y)
                differs = plain.pixel(x, y) != allTicked.pixel(x, y);
        EXPECT_TRUE(differs) << "row " << i << " shows its tick";
        // Nothing right of the check box changes.
        EXPECT_EQ(plain.copy(QRect(boxRight + 4, r.top(), r.width() - boxRight - 4, r.height())),
                  allTicked.copy(QRect(boxRight + 4, r.top(), r.width() - boxRight - 4, r.height())))
            << "row " << i;
    }
    // The highlighted row's background is the list's, not the highlight colour.
    const QColor base = list->palette().color(QPalette::Base);
    // Three pixels in from the right edge lies inside the row yet clear of the check box, so it
    // shows the row's background.
    EXPECT_EQ(plain.pixelColor(row(1).right() - 3, row(1).center().y()), base);
    EXPECT_EQ(plain.pixelColor(row(2).right() - 3, row(2).center().y()), base);
}
