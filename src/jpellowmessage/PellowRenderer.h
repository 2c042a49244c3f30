#pragma once
// The look of a callout: how big the bubble is for a message, its outline with the pointer,
// its fill colour and the drawing of the text.
#include <QColor>
#include <QPainterPath>
#include <QSize>
#include <QString>

class QPainter;

class PellowRenderer {
public:
    virtual ~PellowRenderer() = default;

    // Draws the message; width and height are the callout window's (bubble plus shadow).
    virtual void renderText(QPainter& g, const QString& message, int width, int height, int position) const = 0;
    // The area the outline occupies for the message, shadow excluded.
    virtual QSize getSize(const QString& message, int position) const = 0;
    // The outline for a bubble of that size, origin at the window's top-left.
    virtual QPainterPath getOutline(int width, int height, int position) const = 0;
    virtual QColor getBackgroundColor() const = 0;
};
