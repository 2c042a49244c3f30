/*
 * Draws a callout: a rounded box with a pointer, holding word-wrapped text at a fixed width.
 * getSize and renderText both lay out text through forEachLine, so measuring and painting break
 * lines the same way. Position codes 1 and 11 mirror the outline vertically, and codes 0 and 10
 * start the text below the pointer.
 */
#include "DefaultPellowRenderer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <stdexcept>

namespace {
const QColor DEFAULT_BACKGROUND(255, 255, 128);

bool isAbove(int position) { return position == 1 || position == 11; }
bool isBelow(int position) { return position == 0 || position == 10; }
} // namespace

DefaultPellowRenderer::DefaultPellowRenderer()
    : DefaultPellowRenderer(DEFAULT_BACKGROUND, Qt::black, defaultFont(), DEFAULT_TEXT_WIDTH) {}

DefaultPellowRenderer::DefaultPellowRenderer(const QColor& backgroundColor)
    : DefaultPellowRenderer(backgroundColor, Qt::black, defaultFont(), DEFAULT_TEXT_WIDTH) {}

DefaultPellowRenderer::DefaultPellowRenderer(int width)
    : DefaultPellowRenderer(DEFAULT_BACKGROUND, Qt::black, defaultFont(), width) {}

// An empty font means the application font, read at each layout.
DefaultPellowRenderer::DefaultPellowRenderer(const QColor& backgroundColor, const QColor& textColor,
                                             std::optional<QFont> font, int width)
    : _backgroundColor(backgroundColor), _textColor(textColor), _font(std::move(font)), _width(width) {}

QFont DefaultPellowRenderer::defaultFont() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    return font;
}

void DefaultPellowRenderer::forEachLine(const QString& message,
                                        const std::function<bool(const QTextLine&)>& visit) const {
    QTextLayout layout(message, _font.value_or(QGuiApplication::font()));
    QTextOption option;
    // A word longer than the width is split anywhere, so no line is wider than _width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Lines are placed by hand, and their advance counts trailing blanks.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(_width);
        // Callers track the vertical position themselves, so every line is placed at the origin
        // and drawn at an offset.
        line.setPosition(QPointF(0, 0));
        if (!visit(line))
            break;
    }
    layout.endLayout();
}

QSize DefaultPellowRenderer::getSize(const QString& message, int /*position*/) const {
    if (message.isEmpty())
        throw std::invalid_argument("Cannot measure an empty message");
    int h = 0;
    forEachLine(message, [&](const QTextLine& line) {
        // Each line adds its ascent, descent, leading and TEXT_LINE_GAP, truncated to int each
        // time: an ascent of 11.4 and a descent of 2.9, with no leading or gap, add 14.
        h = int(h + line.ascent() + line.descent() + line.leading() + TEXT_LINE_GAP);
        return true;
    });
    // The width is fixed whatever the message, and the pointer height is added once.
    return QSize(_width + 2 * TEXT_MARGIN, h + 2 * TEXT_MARGIN + POINT_HEIGHT);
}

void DefaultPellowRenderer::renderText(QPainter& g, const QString& message, int /*width*/, int height,
                                       int position) const {
    if (message.isEmpty())
        return;
    // Direction is judged for the whole message, and right-to-left lines end at the right margin
    // of the text width.
    const bool rightToLeft = message.isRightToLeft();
    g.save();
    g.setPen(_textColor);
    // Other codes start at the top margin, which suits codes 1 and 11, whose pointer is at the
    // bottom.
    int y = isBelow(position) ? POINT_HEIGHT + TEXT_MARGIN : TEXT_MARGIN;
    forEachLine(message, [&](const QTextLine& line) {
        y = int(y + line.ascent());
        const qreal x = rightToLeft ? TEXT_MARGIN + _width - line.naturalTextWidth() : TEXT_MARGIN;
        // draw() puts the line's top at the given point; its baseline lies ascent below.
        line.draw(&g, QPointF(x, y - line.ascent()));
        y = int(y + line.descent() + line.leading() + TEXT_LINE_GAP);
        // Lines below the window (a callout cut to the screen) are not laid out at all.
        return y < height;
    });
    g.restore();
}

QPainterPath DefaultPellowRenderer::getOutline(int width, int height, int position) const {
    const qreal w = width;
    const qreal h = height;
    const bool mirrored = isAbove(position);
    // Mirroring reflects each y as h - y, which puts the pointer tip on the bottom edge.
    auto p = [&](qreal x, qreal y) { return QPointF(x, mirrored ? h - y : y); };
    const qreal r = CORNER_RADIUS;
    const qreal top = POINT_HEIGHT;

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // From the pointer tip, the path runs to x 42 on the box top, goes clockwise round the box
    // with each corner a quadratic curve controlled by its corner point, and returns to the tip
    // from x 24.
    path.moveTo(p(POINT_LEFT_OFFSET, 0));
    path.lineTo(p(42, top));
    path.lineTo(p(w - r, top));
    path.quadTo(p(w, top), p(w, top + r));
    path.lineTo(p(w, h - r));
    path.quadTo(p(w, h), p(w - r, h));
    path.lineTo(p(r, h));
    path.quadTo(p(1, h), p(1, h - r));
    path.lineTo(p(1, top + r));
    path.quadTo(p(1, top), p(r, top));
    path.lineTo(p(24, top));
    path.lineTo(p(POINT_LEFT_OFFSET, 0));
    return path;
}
