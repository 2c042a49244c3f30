/*
 * Paints a pixmap at its own size, centred in a fixed-size box, and turns that into a QIcon.
 */
#include "FixedSizeIcon.h"

#include <QPainter>

FixedSizeIcon::FixedSizeIcon(QPixmap icon, int width, int height)
    : _width(width), _icon(std::move(icon)), _height(height), _originalWidth(_icon.width()),
      _originalHeight(_icon.height()) {}

void FixedSizeIcon::paintIcon(QPainter& painter, int x, int y) const {
    // Integer halves centre the picture; a 20-pixel picture in a 16-pixel box starts at x + 8 -
    // 10, i.e. 2 pixels to the left.
    painter.drawPixmap(x + _width / 2 - _originalWidth / 2, y + _height / 2 - _originalHeight / 2, _icon);
}

QIcon FixedSizeIcon::toIcon() const {
    if (_icon.isNull())
        return {};
    QPixmap box(_width, _height);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    paintIcon(painter, 0, 0);
    painter.end();
    return QIcon(box);
}
