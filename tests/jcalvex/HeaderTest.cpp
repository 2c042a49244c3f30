/*
 * Exercises the calendar's header strip, its arrow icons and its framed background by driving the
 * widgets and reading back label texts, geometry and rendered pixels. The Header is built over a
 * View and a shared Selection, and a DatePanel over the same View shows that header steps reach
 * the grid. The arrow helpers paint each icon into a transparent image and count a pixel as ink by
 * its alpha, so the tests can check which edge of the triangle is solid.
 */
#include "jcalvex/Arrow.h"
#include "jcalvex/Background.h"
#include "jcalvex/Cells.h"
#include "jcalvex/DatePanel.h"
#include "jcalvex/Header.h"
#include "jcalvex/Selection.h"
#include "jcalvex/View.h"

#include "CalvexTestSupport.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace calvextest;

namespace {

// Starting from a fully transparent ARGB image of exactly the icon's size means any pixel with
// alpha left at zero was never painted.
QImage arrowImage(int direction) {
    const Arrow arrow(direction, 9);
    QImage image(arrow.getIconWidth(), arrow.getIconHeight(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter g(&image);
    arrow.paintIcon(g, 0, 0);
    return image;
}

// The threshold above 128 ignores faint antialiased edge pixels, so only solidly painted pixels
// count as ink.
bool ink(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 128; }

} // namespace

TEST(Header, StepsTheViewAndShowsItsMonthAndYear) {
    LocaleGuard locale{QLocale(QStringLiteral("en_US"))};
    View view(localMs(2006, 12, 5));
    auto selection = std::make_shared<Selection>(std::optional<qint64>(localMs(2006, 12, 5, 9, 0)));
    Header header(view, selection);
    DatePanel grid(&view, nullptr, selection);
    EXPECT_EQ(header.getMonthLabel()->text(), "December");
    EXPECT_EQ(header.getYearLabel()->text(), "2006");

    header.getNextMonthButton()->click();
    EXPECT_EQ(header.getMonthLabel()->text(), "January");
    EXPECT_EQ(header.getYearLabel()->text(), "2007");
    EXPECT_EQ(view.getMonth(), 0);
    // The grid shows January 2007: Sunday the 31st of December greyed, then Monday the 1st.
    const auto& cells = grid.getCells();
    // January 2007 starts on a Monday, so with Sunday-first weeks the row starts with the greyed
    // 31 December at index 7 and the 1st follows at index 8; the 31st of January lands at 8 + 30 =
    // 38.
    auto* lastOfDecember = dynamic_cast<DisabledCell*>(cells[7].get());
    ASSERT_NE(lastOfDecember, nullptr);
    EXPECT_EQ(lastOfDecember->getText(), "31");
    auto* first = dynamic_cast<DayOfMonthCell*>(cells[8].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getText(), "1");
    // The 1st sits in the second column, one 32 px column to the right of the 6 px inset, in the
    // first day row at y 24, with cells 20 px high.
    EXPECT_EQ(first->getBounds(), QRect(6 + 32, 24, 32, 20));
    auto* last = dynamic_cast<DayOfMonthCell*>(cells[38].get());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getText(), "31");

    header.getPrevMonthButton()->click();
    EXPECT_EQ(header.getMonthLabel()->text(), "December");
    EXPECT_EQ(header.getYearLabel()->text(), "2006");

    // Setting the View directly also updates the labels, so the header follows the View and not
    // only its own buttons; month 1 is February here because months are zero-based.
    view.setYear(2008);
    view.setMonth(1);
    header.getPrevYearButton()->click();
    EXPECT_EQ(header.getMonthLabel()->text(), "February");
    EXPECT_EQ(header.getYearLabel()->text(), "2007");
    header.getNextYearButton()->click();
    EXPECT_EQ(header.getYearLabel()->text(), "2008");
    // Stepping by year or month moves only the View; the selection keeps 5 December 2006, stored
    // with the zero-based month 11.
    EXPECT_EQ(selection->getStart(), YearMonthDay(2006, 11, 5)); // never the selection

    // An unchecked month does not index past the names.
    view.setMonth(14);
    // Month 14 wraps modulo twelve to 2, March, and -1 wraps to 11, December, instead of reading
    // outside the month names.
    EXPECT_EQ(header.getMonthLabel()->text(), "March");
    view.setMonth(-1);
    EXPECT_EQ(header.getMonthLabel()->text(), "December");
}

TEST(Header, MonthNamesFollowTheLocale) {
    LocaleGuard locale{QLocale(QStringLiteral("de_DE"))};
    View view(localMs(2006, 3, 5));
    Header header(view, nullptr);
    EXPECT_EQ(header.getMonthLabel()->text(), QString::fromUtf8("März"));
    // The month and year labels keep these fixed sizes whatever the locale's month name is; the
    // next test expects the same sizes without a locale guard.
    EXPECT_EQ(header.getMonthLabel()->size(), QSize(64, 14));
    EXPECT_EQ(header.getYearLabel()->size(), QSize(28, 14));
}

TEST(Header, LabelsKeepFivePixelsFreeAllRound) {
    View view(localMs(2006, 3, 5));
    Header header(view, nullptr);
    // Width 237 is the inner width that the picker gives the header inside its one-pixel frame.
    header.resize(237, header.sizeHint().height());
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    // 2 px border, 5 px gap, the 14 px label, 5 px gap, 2 px border.
    EXPECT_EQ(header.height(), 28);
    for (const auto& [label, width] : {std::pair{header.getMonthLabel(), 64}, std::pair{header.getYearLabel(), 28}}) {
        EXPECT_EQ(label->geometry(), QRect(5, 5, width, 14));
        // Each label's parent is 10 px wider than the label and 24 px high, leaving the 5 px gap
        // on every side, and sits 2 px down, below the border.
        EXPECT_EQ(label->parentWidget()->size(), QSize(width + 10, 24));
        EXPECT_EQ(label->parentWidget()->y(), 2);
    }
}

TEST(Header, PaintsABandWithAGreyBottomLine) {
    View view(localMs(2006, 3, 5));
    Header header(view, nullptr);
    header.resize(237, header.sizeHint().height());
    QImage image(header.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    header.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The band is rendered onto a white image, so the colour read back is the header's own paint.
    EXPECT_EQ(QColor(image.pixel(120, header.height() - 1)), QColor(128, 128, 128));
    const QColor band(image.pixel(120, 10));
    // The band's red is expected near 255 * 0.85 + 64 * 0.15 = 226, a blend of 85 % white with a
    // colour whose red is 64.
    EXPECT_NEAR(band.red(), int(255 * 0.85 + 64 * 0.15), 2);
}

TEST(Arrow, TrianglesByDirection) {
    for (int direction : {0, 1, 2, 3, 7}) {
        const Arrow arrow(direction, 9);
        // With size 9 every direction gives an 11 by 11 icon, and a third argument of 4 widens it
        // to 13.
        EXPECT_EQ(arrow.getIconWidth(), 11);
        EXPECT_EQ(arrow.getIconHeight(), 11);
    }
    EXPECT_EQ(Arrow(5, 9, 4).getIconWidth(), 13);
    // Direction 7 is no named direction, yet it paints exactly like ARROW_LEFT.
    EXPECT_EQ(arrowImage(7), arrowImage(Arrow::ARROW_LEFT));

    const QImage left = arrowImage(Arrow::ARROW_LEFT);
    // A left arrow has its solid base in column 9 and its tip to the left, so the corners (1, 1)
    // and (1, 9) stay empty, as do column 10 and row 0.
    for (int y = 1; y <= 9; ++y)
        EXPECT_TRUE(ink(left, 9, y)) << y; // the solid edge
    for (int i = 0; i < 11; ++i) {
        EXPECT_FALSE(ink(left, 10, i));
        EXPECT_FALSE(ink(left, i, 0));
    }
    EXPECT_FALSE(ink(left, 1, 1));
    EXPECT_FALSE(ink(left, 1, 9));

    const QImage right = arrowImage(Arrow::ARROW_RIGHT);
    // The right arrow mirrors the left one: its base is column 1 and the far corner (9, 1) is
    // empty.
    for (int y = 1; y <= 9; ++y)
        EXPECT_TRUE(ink(right, 1, y)) << y;
    EXPECT_FALSE(ink(right, 9, 1));

    const QImage up = arrowImage(Arrow::ARROW_UP);
    // The up arrow's base runs along row 9 from x 2 to 8, while the upper corners near row 2 stay
    // clear; the down arrow below is its mirror.
    for (int x = 2; x <= 8; ++x)
        EXPECT_TRUE(ink(up, x, 9)) << x;
    EXPECT_FALSE(ink(up, 1, 2));
    EXPECT_FALSE(ink(up, 9, 2));

    const QImage down = arrowImage(Arrow::ARROW_DOWN);
    for (int x = 2; x <= 8; ++x)
        EXPECT_TRUE(ink(down, x, 1)) << x;
    EXPECT_FALSE(ink(down, 1, 9));
    EXPECT_FALSE(ink(down, 9, 9));
}

TEST(Background, GradientInABlackFrame) {
    Background background;
    background.resize(100, 100);
    QImage image(100, 100, QImage::Format_ARGB32);
    // Filling with red first makes the grey check meaningful: a pixel with equal red and blue
    // cannot be the unpainted fill.
    image.fill(Qt::red);
    background.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(QColor(image.pixel(i, 0)), QColor(Qt::black));
        EXPECT_EQ(QColor(image.pixel(i, 99)), QColor(Qt::black));
        EXPECT_EQ(QColor(image.pixel(0, i)), QColor(Qt::black));
        EXPECT_EQ(QColor(image.pixel(99, i)), QColor(Qt::black));
    }
    EXPECT_GT(QColor(image.pixel(1, 1)).red(), 250);
    // The gradient runs from near white just inside the top left corner to a red near 193 just
    // inside the bottom right corner.
    EXPECT_NEAR(QColor(image.pixel(98, 98)).red(), 193, 3);
    EXPECT_EQ(QColor(image.pixel(50, 50)).red(), QColor(image.pixel(50, 50)).blue());
}
