/*
 * Tests for DatePanel: its six-week grid under several locales, the state marks it takes from a
 * Selection, hit testing by point, left and right mouse releases, painting, and custom markers.
 * The helpers in the anonymous namespace turn the panel's cells into CellInfo rows: describe sorts
 * each cell by its dynamic type, and texts, stateOf and dayPoint search that list. Each test pins
 * the locale with LocaleGuard, and pins the clock with ClockGuard wherever "today" matters. Months
 * passed to View go through localMs with one-based months, while Case.month and YearMonthDay take
 * zero-based months, so 5 means June.
 */
#include "jcalvex/CustomMarker.h"
#include "jcalvex/DatePanel.h"
#include "jcalvex/HourMenu.h"
#include "jcalvex/InvalidTimeException.h"
#include "jcalvex/Selection.h"
#include "jcalvex/View.h"

#include "CalvexTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace calvextest;

namespace {

// One cell as the tests see it: its kind letter, its label, its bounds in grid coordinates and its
// state bits.
struct CellInfo {
    char kind; // W weekday, D day of the month, G greyed, P pin
    QString text;
    QRect rect;
    int state;
};

// The type checks run in this order, and a cell that matches none of the three classes is recorded
// as the pin, with no text.
std::vector<CellInfo> describe(const DatePanel& panel) {
    std::vector<CellInfo> out;
    for (const auto& cell : panel.getCells()) {
        if (auto* w = dynamic_cast<DayOfWeekCell*>(cell.get()))
            out.push_back({'W', w->getText(), w->getBounds(), w->getState()});
        else if (auto* d = dynamic_cast<DayOfMonthCell*>(cell.get()))
            out.push_back({'D', d->getText(), d->getBounds(), d->getState()});
        else if (auto* g = dynamic_cast<DisabledCell*>(cell.get()))
            out.push_back({'G', g->getText(), g->getBounds(), g->getState()});
        else
            out.push_back({'P', QString(), cell->getBounds(), cell->getState()});
    }
    return out;
}

QStringList texts(const std::vector<CellInfo>& cells, char kind) {
    QStringList out;
    for (const auto& c : cells)
        if (c.kind == kind)
            out << c.text;
    return out;
}

QStringList numbers(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// Finds the state of the day-of-month cell labelled with the given number and returns -1 when no
// such cell exists, so a missing day fails the comparison instead of passing as 0.
int stateOf(const DatePanel& panel, int day) {
    for (const auto& c : describe(panel))
        if (c.kind == 'D' && c.text == QString::number(day))
            return c.state;
    return -1;
}

// Throwing InvalidTimeException from a selection-changing listener is the veto the mouse tests
// expect to stop a pick.
class Vetoing : public ChangeListener {
public:
    void stateChanged(const ChangeEvent&) override { throw InvalidTimeException(); }
};

class CountingListener : public ChangeListener {
public:
    void stateChanged(const ChangeEvent&) override { ++count; }
    int count = 0;
};

// Keeps every rectangle it is painted or clicked in, so a test can check both the count and the
// cell that delivered it.
class RecordingMarker : public CustomMarker {
public:
    explicit RecordingMarker(qint64 date) : _date(date) {}
    void paintMarker(QPainter&, QRect bounds) override { painted.push_back(bounds); }
    void markerClick(QMouseEvent*, QRect bounds) override { clicked.push_back(bounds); }
    qint64 getDate() const override { return _date; }
    std::vector<QRect> painted;
    std::vector<QRect> clicked;

private:
    qint64 _date;
};

// Centre of the day cell with the given number, in grid coordinates.
QPoint dayPoint(const DatePanel& panel, int day) {
    for (const auto& c : describe(panel))
        if (c.kind == 'D' && c.text == QString::number(day))
            return c.rect.center();
    // A default QPoint comes back when the day is not on the grid.
    return {};
}

} // namespace

TEST(DatePanelGrid, LaysOutSixWeeksByLocale) {
    struct Case {
        const char* locale;
        int year;
        int month;
        QStringList weekdays;
        QStringList leading;
        int days;
        QStringList trailing;
    };
    const QStringList sun{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const QStringList mon{"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."};
    // Each case fills 42 day cells. For June 2006, 1 June is a Thursday, so the Sunday-first en_US
    // grid shows 4 May days, then 30 June days, then 8 July days (4+30+8). Monday-first de_DE
    // shows 3 + 30 + 9. For February 2009, 1 February is a Sunday, so en_US starts on it directly
    // with 0 + 28 + 14.
    const Case cases[] = {
        {"en_US", 2006, 5, sun, {"28", "29", "30", "31"}, 30, numbers(1, 8)},
        {"de_DE", 2006, 5, mon, {"29", "30", "31"}, 30, numbers(1, 9)},
        {"en_US", 2009, 1, sun, {}, 28, numbers(1, 14)},
        {"de_DE", 2009, 1, mon, numbers(26, 31), 28, numbers(1, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.year) + "/" + std::to_string(c.month));
        LocaleGuard locale{QLocale(QString::fromLatin1(c.locale))};
        // The zero-based Case month becomes one-based here with c.month + 1.
        View view(localMs(c.year, c.month + 1, 1));
        DatePanel panel(&view);
        const auto cells = describe(panel);
        // 49 cells are the 7 weekday headers plus six weeks of 7 days.
        ASSERT_EQ(cells.size(), 49u);
        EXPECT_EQ(texts(cells, 'W'), c.weekdays);
        const QStringList greyed = texts(cells, 'G');
        EXPECT_EQ(greyed.mid(0, c.leading.size()), c.leading);
        EXPECT_EQ(greyed.mid(c.leading.size()), c.trailing);
        EXPECT_EQ(texts(cells, 'D'), numbers(1, c.days));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // The weekday row sits at y 2, and week rows start at y 24 with a step of 20. Columns
            // start at x 6 with a step of 32. For example, cell 11 (7 + 4) lies in week row 0,
            // column 4, which gives x 6 + 128 = 134.
            const int row = i < 7 ? -1 : int(i - 7) / 7;
            const int col = int(i) % 7;
            EXPECT_EQ(cells[i].rect, QRect(6 + 32 * col, row < 0 ? 2 : 24 + 20 * row, 32, 20)) << i;
        }
    }
    {
        LocaleGuard locale{QLocale(QStringLiteral("en_US"))};
        View june(localMs(2006, 6, 1));
        DatePanel panel(&june);
        EXPECT_EQ(describe(panel)[7 + 4].rect, QRect(134, 24, 32, 20)); // 1 June, a Thursday
    }
    {
        LocaleGuard locale{QLocale(QStringLiteral("ar_EG"))};
        View june(localMs(2006, 6, 1));
        DatePanel panel(&june);
        const auto cells = describe(panel);
        ASSERT_EQ(cells.size(), 49u);
        EXPECT_EQ(cells[0].text, QLocale().dayName(Qt::Saturday, QLocale::ShortFormat));
        // Saturday first: 1 June (Thursday) stands in the sixth column.
        EXPECT_EQ(texts(cells, 'G').size(), 49u - 7 - 30);
        // Counting Sat, Sun, Mon, Tue, Wed, Thu, Thursday falls at index 5 of the first week row.
        EXPECT_EQ(cells[7 + 5].text, "1");
    }
}

TEST(DatePanelGrid, MarksRangeStartEndPinAndToday) {
    LocaleGuard locale{QLocale(QStringLiteral("en_US"))};
    ClockGuard clock(localMs(2006, 6, 14, 12, 0));
    View view(localMs(2006, 6, 1));
    auto range = std::make_shared<Selection>(
        std::optional<Calvex>(Calvex(localMs(2006, 6, 20, 10, 0), localMs(2006, 6, 10, 8, 0))));
    DatePanel panel(&view, nullptr, range);
    for (int day = 1; day <= 30; ++day) {
        int expected = (day >= 10 && day <= 20) ? Cell::STATE_RANGE : 0;
        if (day == 20)
            expected |= Cell::STATE_START;
        if (day == 10)
            expected |= Cell::STATE_END;
        if (day == 14)
            expected |= Cell::STATE_TODAY;
        EXPECT_EQ(stateOf(panel, day), expected) << day;
    }
    auto cells = describe(panel);
    // The 50th cell is the pin. It appears only while the start day's month is shown.
    ASSERT_EQ(cells.size(), 50u);
    EXPECT_EQ(cells.back().kind, 'P');
    // 20 June falls in week row 3, column 2, since it is 19 days after the Thursday in column 4 of
    // row 0. So the pin has exactly the start day's rectangle.
    EXPECT_EQ(cells.back().rect, QRect(6 + 32 * 2, 24 + 20 * 3, 32, 20));
    // Any point of the start day goes to the day, never to the pin.
    auto hit = panel.getCellInBounds(cells.back().rect.topLeft());
    ASSERT_NE(dynamic_cast<DayOfMonthCell*>(hit.get()), nullptr);
    EXPECT_EQ(static_cast<DayOfMonthCell*>(hit.get())->getText(), "20");

    // Same day at both ends.
    range->setEnd(YearMonthDay(2006, 5, 20));
    EXPECT_EQ(stateOf(panel, 20), Cell::STATE_START | Cell::STATE_END | Cell::STATE_RANGE);

    // Range starting in May, shown in June: no pin, no start mark.
    range->setStart(YearMonthDay(2006, 4, 28));
    // With the start moved to 28 May, outside the June grid, the pin is dropped and the count is
    // back to 49.
    EXPECT_EQ(describe(panel).size(), 49u);
    EXPECT_EQ(stateOf(panel, 1), Cell::STATE_RANGE);
    EXPECT_EQ(stateOf(panel, 20), Cell::STATE_END | Cell::STATE_RANGE);
    EXPECT_EQ(stateOf(panel, 21), 0);

    // Today only while its month is shown.
    view.incMonth();
    EXPECT_EQ(stateOf(panel, 14), 0);

    // Single mode: the start only.
    auto single = std::make_shared<Selection>(std::optional<qint64>(localMs(2006, 7, 3, 9, 0)));
    panel.setSelection(single);
    EXPECT_EQ(describe(panel).size(), 49u);
    EXPECT_EQ(stateOf(panel, 3), Cell::STATE_START);
    EXPECT_EQ(stateOf(panel, 4), 0);
}

TEST(DatePanelGrid, FindsCellsByPoint) {
    LocaleGuard locale{QLocale(QStringLiteral("en_US"))};
    View view(localMs(2006, 6, 1));
    DatePanel panel(&view);
    const auto& cells = panel.getCells();
    // The grid spans x 6 to 229 (6 + 7 × 32 − 1). Its week rows run from y 24 to y 143 (24 + 6 ×
    // 20 − 1). The header row ends at y 21, which leaves y 22 and 23 as a gap.
    EXPECT_EQ(panel.getCellInBounds({6, 24}), cells[7]);
    EXPECT_EQ(panel.getCellInBounds({5, 24}), nullptr);
    EXPECT_EQ(panel.getCellInBounds({229 - 1, 143}), cells[48]);
    EXPECT_EQ(panel.getCellInBounds({230, 100}), nullptr);
    EXPECT_EQ(panel.getCellInBounds({10, 22}), nullptr);
    EXPECT_EQ(panel.getCellInBounds({6, 2}), cells[0]);
}

TEST(DatePanelMouse, LeftReleasePicksADayUnlessVetoed) {
    LocaleGuard locale{QLocale(QStringLiteral("en_US"))};
    View view(localMs(2006, 6, 1));
    auto selection = std::make_shared<Selection>(std::optional<qint64>(localMs(2006, 6, 14, 9, 17)));
    auto on25 = std::make_shared<RecordingMarker>(localMs(2006, 6, 25));
    const MarkerList markers{on25};
    DatePanel panel(&view, &markers, selection);
    CountingListener changed;
    selection->addSelectionChangedListener(&changed);

    QTest::mouseClick(&panel, Qt::LeftButton, {}, dayPoint(panel, 20));
    EXPECT_EQ(selection->getStart(), YearMonthDay(2006, 5, 20));
    // Picking a new day keeps the selection's time of 9:17.
    EXPECT_EQ(selection->getStartTime(), HourMinute(9, 17));
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(stateOf(panel, 20), Cell::STATE_START);

    // Greyed days, weekday names and gaps pick nothing.
    for (QPoint p : {QPoint(10, 30), QPoint(20, 10), QPoint(232, 50)})
        QTest::mouseClick(&panel, Qt::LeftButton, {}, p);
    EXPECT_EQ(changed.count, 1);

    Vetoing veto;
    selection->addSelectionChangingListener(&veto);
    // The veto leaves the start, the changed count and the marker untouched, which shows the
    // marker is reached only after the selection accepts the change.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, dayPoint(panel, 25));
    EXPECT_EQ(selection->getStart(), YearMonthDay(2006, 5, 20));
    EXPECT_EQ(changed.count, 1);
    EXPECT_TRUE(on25->clicked.empty()); // the vetoed click reaches no marker
    selection->removeSelectionChangingListener(&veto);

    QTest::mouseClick(&panel, Qt::LeftButton, {}, dayPoint(panel, 25));
    EXPECT_EQ(selection->getStart(), YearMonthDay(2006, 5, 25));
    EXPECT_EQ(on25->clicked.size(), 1u);
    selection->removeSelectionChangedListener(&changed);
}

TEST(DatePanelMouse, RightReleaseOnTheChosenDayOffersItsHours) {
    LocaleGuard locale{QLocale(QStringLiteral("en_US"))};
    View view(localMs(2006, 6, 1));
    auto selection = std::make_shared<Selection>(std::optional<qint64>(localMs(2006, 6, 20, 9, 17)));
    DatePanel panel(&view, nullptr, selection, true);
    HourMenu* menu = panel.getHourMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items().size(), 24u);
    for (int i = 0; i < 24; ++i) {
        // Items alternate between morning and afternoon: index i holds hour i/2 + 12·(i%2). So
        // indexes 0, 1, 2, 3 hold hours 0, 12, 1, 13, and index 7 holds 3 + 12 = 15.
        const int hour = i / 2 + 12 * (i % 2);
        EXPECT_EQ(menu->items()[i]->getHour(), hour);
        EXPECT_EQ(menu->items()[i]->text(), QStringLiteral("%1 : 00").arg(hour, 2, 10, QLatin1Char('0')));
    }

    // A right release on a day other than the chosen one records the popup day but does not open
    // the menu.
    QTest::mouseClick(&panel, Qt::RightButton, {}, dayPoint(panel, 5));
    EXPECT_EQ(panel.getPopupDay(), YearMonthDay(2006, 5, 5));
    EXPECT_FALSE(menu->isVisible());

    QTest::mouseClick(&panel, Qt::RightButton, {}, dayPoint(panel, 20));
    EXPECT_EQ(panel.getPopupDay(), YearMonthDay(2006, 5, 20));
    EXPECT_TRUE(menu->isVisible());
    // Exactly one item is checked, the one for the selected time's hour: 9 for 9:17.
    int checked = 0;
    for (HourMenuItem* item : menu->items()) {
        if (item->isChecked()) {
            ++checked;
            EXPECT_EQ(item->getHour(), 9);
        }
    }
    EXPECT_EQ(checked, 1);
    menu->items()[2 * 3 + 1]->click(); // 15 : 00
    EXPECT_FALSE(menu->isVisible());
    // Choosing an item sets the time to the whole hour and leaves the day as it was.
    EXPECT_EQ(selection->getStartTime(), HourMinute(15, 0));
    EXPECT_EQ(selection->getStart(), YearMonthDay(2006, 5, 20));

    // No time: no check mark.
    selection->setStartTime(std::nullopt);
    QTest::mouseClick(&panel, Qt::RightButton, {}, dayPoint(panel, 20));
    for (HourMenuItem* item : menu->items())
        EXPECT_FALSE(item->isChecked());
    menu->hide();

    // Built with false as its fourth argument, the panel has no hour menu, and a right release
    // does not even record a popup day.
    DatePanel noTime(&view, nullptr, selection, false);
    EXPECT_EQ(noTime.getHourMenu(), nullptr);
    QTest::mouseClick(&noTime, Qt::RightButton, {}, dayPoint(noTime, 20));
    EXPECT_FALSE(noTime.getPopupDay());
}

TEST(DatePanelPaint, PaintsMarksAndLeavesTheBackgroundAlone) {
    LocaleGuard locale{QLocale(QStringLiteral("en_US"))};
    ClockGuard clock(localMs(2006, 6, 14, 12, 0));
    View view(localMs(2006, 6, 1));
    auto range = std::make_shared<Selection>(
        std::optional<Calvex>(Calvex(localMs(2006, 6, 20, 10, 0), localMs(2006, 6, 22, 8, 0))));
    DatePanel panel(&view, nullptr, range);
    QImage image(DatePanel::WIDTH, DatePanel::HEIGHT, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    // Index 7 + 4 + 19 = 30 is week row 3, column 2, which gives x 6 + 64 = 70 and y 24 + 60 = 84.
    const QRect start = describe(panel)[7 + 4 + 19].rect; // 20 June
    ASSERT_EQ(start, QRect(70, 84, 32, 20));
    const QColor green(image.pixel(start.x() + 6, start.y() + 4));
    EXPECT_GT(green.green(), 150);
    EXPECT_LT(green.red(), 80);
    const QRect range21 = describe(panel)[7 + 4 + 20].rect;
    // The range band on 21 June is only checked to be drawn and to be roughly neutral between red
    // and blue.
    const QColor band = QColor::fromRgba(image.pixel(range21.x() + 1, range21.y() + 1));
    EXPECT_GT(band.alpha(), 0);
    EXPECT_NEAR(band.red(), band.blue(), 2);
    const QRect today = describe(panel)[7 + 4 + 13].rect;
    const QColor red = QColor::fromRgba(image.pixel(today.right() - 5, today.bottom() - 3));
    EXPECT_GT(red.alpha(), 0);
    EXPECT_GT(red.red(), red.green() + 20);
    // Between the weekday row and the first week, and past the last column: untouched.
    EXPECT_EQ(qAlpha(image.pixel(3, 50)), 0);
    EXPECT_EQ(qAlpha(image.pixel(233, 50)), 0);
    // The pin is painted over its neighbours: some pure blue near the start day.
    int blue = 0;
    for (int y = start.y() - 20; y < start.y() + 20; ++y)
        for (int x = start.x(); x < start.x() + 50; ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_GT(blue, 3);
}

TEST(DatePanelMarkers, DaysPaintAndForwardClicksToTheirOwnMarkers) {
    LocaleGuard locale{QLocale(QStringLiteral("en_US"))};
    View view(localMs(2006, 6, 1));
    auto selection = std::make_shared<Selection>(std::optional<qint64>());
    // Marker dates carry a time of day, and the panel still matches them to their day cells.
    auto on12 = std::make_shared<RecordingMarker>(localMs(2006, 6, 12, 15, 0));
    auto on13 = std::make_shared<RecordingMarker>(localMs(2006, 6, 13, 1, 0));
    const MarkerList markers{on12, on13};
    DatePanel panel(&view, &markers, selection);

    QImage image(DatePanel::WIDTH, DatePanel::HEIGHT, QImage::Format_ARGB32);
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    ASSERT_EQ(on12->painted.size(), 1u);
    // 12 June is a Monday: column 1 of week row 2.
    EXPECT_EQ(on12->painted[0], QRect(6 + 32 * 1, 24 + 20 * 2, 32, 20));

    QTest::mouseClick(&panel, Qt::LeftButton, {}, dayPoint(panel, 12));
    EXPECT_EQ(selection->getStart(), YearMonthDay(2006, 5, 12));
    EXPECT_EQ(on12->clicked.size(), 1u);
    EXPECT_TRUE(on13->clicked.empty());

    // No list: the old markers stay.
    panel.setCustomMarkers(nullptr);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, dayPoint(panel, 13));
    EXPECT_EQ(on13->clicked.size(), 1u);
    const MarkerList none;
    panel.setCustomMarkers(&none);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, dayPoint(panel, 13));
    EXPECT_EQ(on13->clicked.size(), 1u);
}
