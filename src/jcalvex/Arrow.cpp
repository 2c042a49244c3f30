/*
 * Builds the triangle path once from the size and direction, then fills it in black, one pixel in
 * from the given corner, when painted.
 */
#include "Arrow.h"

#include <QPainter>

Arrow::Arrow(int direction, int size, int margin) : _size(size), _margin(margin) {
    // The base triangle points left, with its tip at (0, size/2) rounded down. Right mirrors x; up
    // and down swap the axes, so size 10 pointing up gives (10,10), (0,10) and a tip at (5,0).
    auto map = [&](QPointF p) {
        switch (direction) {
        case ARROW_RIGHT:
            return QPointF(size - p.x(), p.y());
        case ARROW_UP:
            return QPointF(size - p.y(), p.x());
        case ARROW_DOWN:
            return QPointF(p.y(), size - p.x());
        default:
            return p;
        }
    };
    const QPointF points[] = {{qreal(size), 0}, {qreal(size), qreal(size)}, {0, qreal(size / 2)}};
    _arrowShape.moveTo(map(points[0]));
    _arrowShape.lineTo(map(points[1]));
    _arrowShape.lineTo(map(points[2]));
    _arrowShape.lineTo(map(points[0]));
}

void Arrow::paintIcon(QPainter& g, int x, int y) const {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.translate(x + 1, y + 1);
    g.fillPath(_arrowShape, Qt::black);
    g.restore();
}

QPixmap Arrow::toPixmap() const {
    QPixmap pixmap(getIconWidth(), getIconHeight());
    pixmap.fill(Qt::transparent);
    QPainter g(&pixmap);
    paintIcon(g, 0, 0);
    return pixmap;
}
