#pragma once
// A border that draws one line along the top of a component (the item's tool bar) while
// reserving 1 pixel on every side, like a one-pixel line border.
#include <QColor>
#include <QMargins>
#include <QRect>

class QPainter;

class HorizontalTopBorder {
public:
    HorizontalTopBorder() : HorizontalTopBorder(QColor(128, 128, 128)) {}
    explicit HorizontalTopBorder(const QColor& color, int lineHeight = 1)
        : _color(color), _thickness(1), _lineHeight(lineHeight) {}

    void paintBorder(QPainter& painter, const QRect& rect) const;
    QMargins getBorderInsets() const { return {_thickness, _thickness, _thickness, _thickness}; }
    const QColor& lineColor() const { return _color; }

private:
    QColor _color;
    int _thickness;
    int _lineHeight;
};
