/*
 * Paints the grid's cells with one shared QPainter, in the order the panel lists them. Text cells
 * draw a coloured, centred label. Day cells layer range shading, the today and chosen fills, the
 * number, a dashed focus box and their markers. The pin is drawn rotated from one cached path.
 * Colour changes keep the pen's style, so pen state carries from cell to cell.
 */
#include "Cells.h"

#include "jcalvex/CustomMarker.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
// Changes the drawing colour only: a line style set by an earlier cell stays in force.
void setColor(QPainter& g, const QColor& color) {
    QPen pen = g.pen();
    pen.setColor(color);
    g.setPen(pen);
}

// The text is centred by its advance width, with the baseline VERT_TEXT_OFFSET below the middle.
// For example, a 30-wide rect at x 10 holding 12-wide text starts the text at x 19.
void drawCentredText(QPainter& g, const QString& text, const QRect& r) {
    const int tw = g.fontMetrics().horizontalAdvance(text);
    g.drawText(r.x() + r.width() / 2 - tw / 2, r.y() + r.height() / 2 + Cell::VERT_TEXT_OFFSET, text);
}
} // namespace

const QColor DisabledCell::TEXT_COLOR(182, 182, 182);

void TextCell::paintText(QPainter& g, const QColor& color) const {
    if (_text.isNull())
        return;
    setColor(g, color);
    drawCentredText(g, _text, _bounds);
}

void DayOfWeekCell::paint(QPainter& g) { paintText(g, Qt::black); }

void DisabledCell::paint(QPainter& g) { paintText(g, TEXT_COLOR); }

void DayOfMonthCell::paint(QPainter& g) {
    const QRect& b = _bounds;
    // The range shading covers the whole cell at reduced opacity, which is reset afterwards so
    // later fills are opaque.
    if (_state & STATE_RANGE) {
        g.setOpacity(0.35);
        g.fillRect(b, QColor(128, 128, 128));
        g.setOpacity(1.0);
    }
    // The fills and text use an inner rect inset 4 px at the sides and 2 px at the top and bottom.
    const QRect r = b.adjusted(4, 2, -4, -2);
    if (_state & STATE_TODAY) {
        QLinearGradient today(b.x(), b.y(), b.x() + b.width(), b.y() + b.height());
        today.setColorAt(0, QColor(249, 249, 249));
        today.setColorAt(1, QColor(255, 0, 0));
        g.setOpacity(0.35);
        g.fillRect(r, today);
        g.setOpacity(1.0);
    }
    // Drawn after today's fill, the green chosen fill hides it on a chosen today.
    if (_state & (STATE_START | STATE_END)) {
        QLinearGradient chosen(b.x(), b.y(), b.x() + b.width(), b.y() + b.height());
        chosen.setColorAt(0, QColor(0, 255, 0));
        chosen.setColorAt(1, QColor(0, 178, 0));
        g.fillRect(r, chosen);
    }
    setColor(g, Qt::black);
    drawCentredText(g, _text, r);
    if (_state & STATE_FOCUS) {
        QPen dashed(Qt::black, 1.0, Qt::CustomDashLine, Qt::FlatCap, Qt::BevelJoin);
        dashed.setDashPattern({4, 4});
        dashed.setDashOffset(0);
        // Like the rest of the grid, later cells keep drawing with this line.
        g.setPen(dashed);
        g.drawRect(QRectF(r.x() + 1, r.y() + 1, r.width() - 3, r.height() - 3));
    }
    // Markers get the full cell bounds and paint over everything else.
    for (const auto& marker : _customMarkers)
        marker->paintMarker(g, b);
}

void DayOfMonthCell::handleClick(QMouseEvent* event) {
    for (const auto& marker : _customMarkers)
        marker->markerClick(event, _bounds);
}

const QPainterPath& PushpinCell::pinPart() {
    // Built once on first use and shared by every pin; the lip lines sit at y 9 and 15, and the
    // hat spans that height.
    static const QPainterPath part = [] {
        const int lipHalf = LIP_WIDTH / 2;
        const int hatHalf = HAT_WIDTH / 2;
        const int lipY = PIN_HEIGHT + LIP_HEIGHT;
        const int hatBottom = lipY + HAT_HEIGHT;
        QPainterPath p;
        p.setFillRule(Qt::WindingFill);
        // The needle: filling closes it back to the tip, the outline leaves that edge open.
        p.moveTo(0, 0);
        p.lineTo(-1, 1);
        p.lineTo(-1, PIN_HEIGHT);
        p.lineTo(1, PIN_HEIGHT);
        p.lineTo(1, 1);
        p.moveTo(-lipHalf, lipY);
        p.lineTo(lipHalf, lipY);
        p.moveTo(-hatHalf, lipY);
        p.lineTo(-hatHalf, hatBottom);
        p.lineTo(hatHalf, hatBottom);
        p.lineTo(hatHalf, lipY);
        p.moveTo(-lipHalf, hatBottom);
        p.lineTo(lipHalf, hatBottom);
        return p;
    }();
    return part;
}

void PushpinCell::paint(QPainter& g) {
    // Only the antialias hint and the transform are restored; the black pen colour set below stays
    // for later cells.
    const bool antialiased = g.testRenderHint(QPainter::Antialiasing);
    const QTransform transform = g.transform();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.translate(_bounds.x() + _bounds.width() / 2, _bounds.y() + _bounds.height() / 2);
    // A rotation of 225 degrees turns the pin's +y axis up and to the right, so the head leans
    // that way from a tip at the cell's centre.
    g.rotate(225);
    g.fillPath(pinPart(), QColor(0, 0, 255));
    setColor(g, Qt::black);
    g.strokePath(pinPart(), g.pen());
    g.setTransform(transform);
    g.setRenderHint(QPainter::Antialiasing, antialiased);
}
