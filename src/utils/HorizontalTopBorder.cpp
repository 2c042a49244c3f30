/*
 * Draws the border as nested one-pixel outlines, one per unit of thickness, each inset one pixel
 * further, then restores the pen and antialiasing setting. With the default line height 1, h is 0,
 * so a single line runs along the top from x to x + width − 1.
 */
#include "HorizontalTopBorder.h"

#include <QPainter>

void HorizontalTopBorder::paintBorder(QPainter& painter, const QRect& r) const {
    const QPen saved = painter.pen();
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(_color, 1));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < _thickness; ++i) {
        const int w = r.width() - 2 * i - 1;
        const int h = _lineHeight - 2 * i - 1;
        // An outline of height 0 is a single horizontal line.
        if (h <= 0)
            painter.drawLine(r.x() + i, r.y() + i, r.x() + i + w, r.y() + i);
        else
            painter.drawRect(r.x() + i, r.y() + i, w, h);
    }
    painter.setPen(saved);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}
