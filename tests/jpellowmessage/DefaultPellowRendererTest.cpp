/*
 * Tests for the default callout renderer: the shape of the outline path for pointer-above and
 * pointer-below positions, the values the constructors fill in, how the size follows from the text
 * width and the number of lines, and where the text is painted. The helpers build expected
 * outlines from line and quadratic segments. They also mirror an outline vertically, add up line
 * heights the way the renderer does, and find the painted pixels of an image rendered onto a
 * transparent background.
 */
#include "jpellowmessage/DefaultPellowRenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// One segment of an outline as drawn: a straight line, or a quadratic curve (control, end).
struct Segment {
    bool quad;
    QPointF control;
    QPointF end;
};

Segment L(qreal x, qreal y) { return {false, {}, {x, y}}; }
Segment Q(qreal cx, qreal cy, qreal x, qreal y) { return {true, {cx, cy}, {x, y}}; }

// QPainterPath keeps quadratic segments as cubic ones; the expected cubic control points
// follow from the quadratic control point.
void expectOutline(const QPainterPath& path, QPointF start, const std::vector<Segment>& segments) {
    std::vector<QPainterPath::Element> expected;
    expected.push_back({start.x(), start.y(), QPainterPath::MoveToElement});
    QPointF current = start;
    for (const Segment& s : segments) {
        if (s.quad) {
            // A quadratic becomes a cubic by placing each cubic control point two thirds of the
            // way from an endpoint towards the quadratic control point. From (217, 20) with
            // control (232, 20) to (232, 35), that gives (227, 20) and (232, 25).
            const QPointF c1 = current + 2.0 / 3.0 * (s.control - current);
            const QPointF c2 = s.end + 2.0 / 3.0 * (s.control - s.end);
            expected.push_back({c1.x(), c1.y(), QPainterPath::CurveToElement});
            expected.push_back({c2.x(), c2.y(), QPainterPath::CurveToDataElement});
            expected.push_back({s.end.x(), s.end.y(), QPainterPath::CurveToDataElement});
        } else {
            expected.push_back({s.end.x(), s.end.y(), QPainterPath::LineToElement});
        }
        current = s.end;
    }
    // An assert, so the loop never reads past `expected` when the counts differ.
    ASSERT_EQ(path.elementCount(), int(expected.size()));
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto& e = path.elementAt(i);
        EXPECT_EQ(e.type, expected[i].type) << "element " << i;
        EXPECT_NEAR(e.x, expected[i].x, 1e-9) << "element " << i;
        EXPECT_NEAR(e.y, expected[i].y, 1e-9) << "element " << i;
    }
}

// Flips each y to h - y and keeps x, so a tip at (20, 0) becomes (20, 100).
std::vector<Segment> mirrored(const std::vector<Segment>& segments, qreal h) {
    std::vector<Segment> out;
    for (const Segment& s : segments)
        out.push_back({s.quad, {s.control.x(), h - s.control.y()}, {s.end.x(), h - s.end.y()}});
    return out;
}

// Starts at the pointer tip (20, 0), runs along the box top at y 20 from the pointer's base at x
// 42, and rounds the corners with 15-pixel curves. The left edge lies at x 1. It comes back along
// the top to x 24 and closes at the tip.
const std::vector<Segment> OUTLINE_232_100 = {
    L(42, 20),  L(217, 20), Q(232, 20, 232, 35), L(232, 85), Q(232, 100, 217, 100), L(15, 100),
    Q(1, 100, 1, 85), L(1, 35), Q(1, 20, 15, 20), L(24, 20), L(20, 0)};

// Height of n lines the way the renderer adds them up, from the font's own metrics.
int linesHeight(const QFont& font, int n) {
    const QFontMetricsF fm(font);
    int h = 0;
    for (int i = 0; i < n; ++i)
        h = int(h + fm.ascent() + fm.descent() + fm.leading() + DefaultPellowRenderer::TEXT_LINE_GAP);
    return h;
}

// The bounding box of every pixel that is not transparent.
QRect inkBounds(const QImage& image) {
    // A null rectangle united with a pixel becomes that pixel, so an image with no ink gives a
    // null rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

QImage renderMessage(const DefaultPellowRenderer& r, const QString& message, int position) {
    const QSize size = r.getSize(message, position);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The target area is 4 pixels larger each way than the measured size.
    r.renderText(p, message, size.width() + 4, size.height() + 4, position);
    return image;
}

} // namespace

TEST(DefaultPellowRenderer, OutlineBelowRunsFromThePointerTipRoundTheBox) {
    const DefaultPellowRenderer r;
    // Positions 0, 10 and 5 all give the same pointer-on-top outline.
    for (int position : {0, 10, 5}) {
        SCOPED_TRACE(position);
        const QPainterPath path = r.getOutline(232, 100, position);
        EXPECT_EQ(path.fillRule(), Qt::WindingFill);
        expectOutline(path, {20, 0}, OUTLINE_232_100);
    }
}

TEST(DefaultPellowRenderer, OutlineAboveIsMirroredSoThePointerHangsDown) {
    const DefaultPellowRenderer r;
    // Positions 1 and 11 put the pointer below the box.
    for (int position : {1, 11}) {
        SCOPED_TRACE(position);
        expectOutline(r.getOutline(232, 100, position), {20, 100}, mirrored(OUTLINE_232_100, 100));
    }
}

TEST(DefaultPellowRenderer, OutlineContainsThePointerAndTheBoxOnly) {
    const DefaultPellowRenderer r;
    struct Case {
        int position;
        QPointF point;
        bool inside;
    };
    // The pointer's inside counts, but points beside it at y 5 do not. x 0.5 lies left of the box
    // edge at x 1. (2, 21) lies in the part cut away by the rounded corner.
    const Case cases[] = {
        {0, {23, 5}, true},   {0, {5, 5}, false},  {0, {30, 5}, false}, {0, {100, 50}, true},
        {0, {0.5, 50}, false}, {0, {2, 21}, false}, {11, {23, 95}, true}, {11, {30, 95}, false},
        {11, {100, 50}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.getOutline(232, 100, c.position).contains(c.point), c.inside)
            << "position " << c.position << " at " << c.point.x() << "," << c.point.y();
    }
}

// The defaults are a 12-pixel sans font, background (255, 255, 128), black text and a width of
// 200. Qt::red must choose the colour constructor, not the width one. With no font the renderer
// keeps none, yet still measures text.
TEST(DefaultPellowRenderer, ConstructorsFillInTheDefaults) {
    const QFont sans = DefaultPellowRenderer::defaultFont();
    EXPECT_EQ(sans.pixelSize(), 12);
    EXPECT_EQ(sans.styleHint(), QFont::SansSerif);
    EXPECT_FALSE(sans.bold());
    EXPECT_FALSE(sans.italic());

    const DefaultPellowRenderer plain;
    EXPECT_EQ(plain.getBackgroundColor(), QColor(255, 255, 128, 255));
    EXPECT_EQ(plain.getTextColor(), QColor(Qt::black));
    EXPECT_EQ(plain.getFont(), sans);
    EXPECT_EQ(plain.getWidth(), 200);

    const DefaultPellowRenderer coloured(QColor(Qt::cyan));
    EXPECT_EQ(coloured.getBackgroundColor(), QColor(Qt::cyan));
    EXPECT_EQ(coloured.getWidth(), 200);
    // A named colour is a colour, not a width.
    const DefaultPellowRenderer named(Qt::red);
    EXPECT_EQ(named.getBackgroundColor(), QColor(Qt::red));
    EXPECT_EQ(named.getWidth(), 200);

    const DefaultPellowRenderer narrow(110);
    EXPECT_EQ(narrow.getBackgroundColor(), QColor(255, 255, 128));
    EXPECT_EQ(narrow.getWidth(), 110);

    QFont serif(QStringLiteral("Serif"));
    const DefaultPellowRenderer full(Qt::red, Qt::blue, serif, 57);
    EXPECT_EQ(full.getBackgroundColor(), QColor(Qt::red));
    EXPECT_EQ(full.getTextColor(), QColor(Qt::blue));
    EXPECT_EQ(full.getFont(), serif);
    EXPECT_EQ(full.getWidth(), 57);

    const DefaultPellowRenderer noFont(Qt::red, Qt::blue, std::nullopt, 80);
    EXPECT_FALSE(noFont.getFont().has_value());
    EXPECT_GT(noFont.getSize(QStringLiteral("x"), 0).height(), 52);
}

// The width is the text width plus 32 and the height is 52 plus the lines. This fits the 16-pixel
// left margin and the text top at 36 (20 plus 16) that the placement test shows.
TEST(DefaultPellowRenderer, SizeIsTheTextWidthPlusMarginsAndTheLinesPlusPointer) {
    for (int width : {110, 200, 57})
        EXPECT_EQ(DefaultPellowRenderer(width).getSize(QStringLiteral("OK"), 0).width(), width + 32);

    const QFont font = DefaultPellowRenderer::defaultFont();
    EXPECT_EQ(DefaultPellowRenderer(200).getSize(QStringLiteral("OK"), 0).height(), 52 + linesHeight(font, 1));

    // Room for "OK " but not for "OK OK": three lines, each truncated on its own.
    const int width = int(QFontMetricsF(font).horizontalAdvance(QStringLiteral("OK OK"))) - 1;
    EXPECT_EQ(DefaultPellowRenderer(width).getSize(QStringLiteral("OK OK OK"), 11).height(),
              52 + linesHeight(font, 3));

    // A word wider than the width is split inside the word.
    const QString longWord(40, QLatin1Char('W'));
    EXPECT_GE(DefaultPellowRenderer(60).getSize(longWord, 0).height(), 52 + linesHeight(font, 2));
}

// Measuring an empty message throws invalid_argument, but rendering one returns without throwing.
TEST(DefaultPellowRenderer, EmptyMessageCannotBeMeasured) {
    const DefaultPellowRenderer r;
    EXPECT_THROW(r.getSize(QString(), 0), std::invalid_argument);
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    EXPECT_NO_THROW(r.renderText(p, QString(), 50, 50, 0));
}

// Below the pointer, the first baseline is at 36 plus the ascent and the ink starts within a few
// pixels of the 16-pixel left margin. With the pointer below the box, the text sits between 16 and
// 36.
TEST(DefaultPellowRenderer, TextStartsBelowThePointerOrAtTheTopMargin) {
    const DefaultPellowRenderer r(Qt::yellow, Qt::red, DefaultPellowRenderer::defaultFont(), 200);
    const qreal ascent = QFontMetricsF(DefaultPellowRenderer::defaultFont()).ascent();
    const qreal descent = QFontMetricsF(DefaultPellowRenderer::defaultFont()).descent();
    for (int position : {0, 10}) {
        const QRect ink = inkBounds(renderMessage(r, QStringLiteral("Hello"), position));
        const int baseline = 36 + int(ascent);
        EXPECT_GE(ink.top(), 36) << position;
        EXPECT_LE(ink.bottom(), baseline + descent) << position;
        EXPECT_LT(ink.top(), baseline) << position;
        EXPECT_GE(ink.left(), 16) << position;
        EXPECT_LT(ink.left(), 20) << position;
    }
    for (int position : {1, 11}) {
        const QRect ink = inkBounds(renderMessage(r, QStringLiteral("Hello"), position));
        EXPECT_GE(ink.top(), 16) << position;
        EXPECT_LT(ink.bottom(), 36) << position;
    }
}

// The Hebrew word ends within 3 pixels of the text area's right edge at 16 + 200, and starts well
// past x 100, so the line is right-aligned.
TEST(DefaultPellowRenderer, RightToLeftLinesEndAtTheRightEdgeOfTheTextArea) {
    const DefaultPellowRenderer r(Qt::yellow, Qt::red, DefaultPellowRenderer::defaultFont(), 200);
    const QRect ink = inkBounds(renderMessage(r, QString::fromUtf8("שלום"), 0));
    ASSERT_FALSE(ink.isNull());
    EXPECT_LE(ink.right(), 16 + 200);
    EXPECT_GE(ink.right(), 16 + 200 - 3);
    EXPECT_GT(ink.left(), 100);
}
