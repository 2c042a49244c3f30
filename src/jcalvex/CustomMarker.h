#pragma once
// An optional mark on one day of the grid, painted after the day and told of its clicks.
#include <QRect>
#include <QtGlobal>

class QMouseEvent;
class QPainter;

class CustomMarker {
public:
    virtual ~CustomMarker() = default;
    virtual void paintMarker(QPainter& g, QRect cellBounds) = 0;
    virtual void markerClick(QMouseEvent* event, QRect cellBounds) = 0;
    // An instant on the day the marker belongs to.
    virtual qint64 getDate() const = 0;
};
