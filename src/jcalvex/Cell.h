#pragma once
// One cell of the month grid: a rectangle, a state and a way to paint itself.
#include <QPoint>
#include <QRect>

class QPainter;

class Cell {
public:
    static constexpr int STATE_START = 1;
    static constexpr int STATE_END = 2;
    static constexpr int STATE_RANGE = 4;
    static constexpr int STATE_FOCUS = 8;
    static constexpr int STATE_PUSHPIN = 16;
    static constexpr int STATE_TODAY = 32;
    // Distance from a cell's vertical centre down to its text baseline.
    static constexpr int VERT_TEXT_OFFSET = 4;

    virtual ~Cell() = default;
    virtual void setState(int state) = 0;
    virtual void paint(QPainter& g) = 0;
    virtual int getState() const = 0;
    // Left and top edges inside, right and bottom edges outside.
    virtual bool contains(const QPoint& point) const = 0;
    virtual QRect getBounds() const = 0;
};
