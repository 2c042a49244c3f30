#pragma once
// A small black triangle icon pointing left, right, up or down.
#include <QIcon>
#include <QPainterPath>
#include <QPixmap>

class QPainter;

class Arrow {
public:
    static constexpr int ARROW_LEFT = 0;
    static constexpr int ARROW_RIGHT = 1;
    static constexpr int ARROW_UP = 2;
    static constexpr int ARROW_DOWN = 3;
    static constexpr int DEFAULT_MARGIN = 2;

    // Any direction not listed points left.
    Arrow(int direction, int size, int margin = DEFAULT_MARGIN);

    void paintIcon(QPainter& g, int x, int y) const;
    int getIconWidth() const { return _size + _margin; }
    int getIconHeight() const { return _size + _margin; }
    const QPainterPath& shape() const { return _arrowShape; }

    // The icon painted on a transparent pixmap of its own size.
    QPixmap toPixmap() const;
    QIcon toIcon() const { return QIcon(toPixmap()); }

private:
    int _size;
    QPainterPath _arrowShape;
    int _margin;
};
