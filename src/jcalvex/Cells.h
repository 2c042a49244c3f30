#pragma once
// The kinds of cell the month grid is made of.
#include "jcalvex/Cell.h"

#include <QPainterPath>
#include <QString>
#include <memory>
#include <vector>

class CustomMarker;
class QMouseEvent;

using MarkerList = std::vector<std::shared_ptr<CustomMarker>>;

// A cell that only shows a centred text.
class TextCell : public Cell {
public:
    TextCell(QString text, QRect bounds, int state) : _text(std::move(text)), _bounds(bounds), _state(state) {}
    void setState(int state) override { _state = state; }
    int getState() const override { return _state; }
    bool contains(const QPoint& point) const override { return _bounds.contains(point); }
    QRect getBounds() const override { return _bounds; }
    const QString& getText() const { return _text; }

protected:
    void paintText(QPainter& g, const QColor& color) const;

    QString _text;
    QRect _bounds;
    int _state;
};

// A weekday name in the top row.
class DayOfWeekCell : public TextCell {
public:
    using TextCell::TextCell;
    void paint(QPainter& g) override;
};

// A day of the previous or next month, greyed and not clickable.
class DisabledCell : public TextCell {
public:
    static const QColor TEXT_COLOR;
    using TextCell::TextCell;
    void paint(QPainter& g) override;
};

// A day of the shown month, with its marks for today, the chosen days and the range.
class DayOfMonthCell : public Cell {
public:
    DayOfMonthCell(QString text, QRect bounds, int state, MarkerList customMarkers = {})
        : _text(std::move(text)), _customMarkers(std::move(customMarkers)), _bounds(bounds), _state(state) {}

    void setState(int state) override { _state = state; }
    void paint(QPainter& g) override;
    void handleClick(QMouseEvent* event);
    const QString& getText() const { return _text; }
    int getState() const override { return _state; }
    bool contains(const QPoint& point) const override { return _bounds.contains(point); }
    QRect getBounds() const override { return _bounds; }

private:
    QString _text;
    MarkerList _customMarkers;
    QRect _bounds;
    int _state;
};

// The pin stuck into the first day of a range; painted last, over its neighbours.
class PushpinCell : public Cell {
public:
    static constexpr int PIN_HEIGHT = 8;
    static constexpr int LIP_HEIGHT = 1;
    static constexpr int LIP_WIDTH = 9;
    static constexpr int HAT_WIDTH = 7;
    static constexpr int HAT_HEIGHT = 6;

    explicit PushpinCell(QRect bounds) : _bounds(bounds) {}
    void setState(int state) override { _state = state; }
    void paint(QPainter& g) override;
    int getState() const override { return _state; }
    bool contains(const QPoint& point) const override { return _bounds.contains(point); }
    QRect getBounds() const override { return _bounds; }

    // The pin in its own coordinates: tip at the origin, lying along the positive y axis.
    static const QPainterPath& pinPart();

private:
    QRect _bounds;
    int _state = 0;
};
