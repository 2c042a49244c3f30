#pragma once
// Keeps windows inside the screen's work area (the screen less task bars and docks). Stored
// window bounds come from a file that may hold any 32-bit values, so the arithmetic is done in
// 64 bits and the result saturates to the int range.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

class QScreen;

class ScreenBounds {
public:
    // The new top-left corner of a width x height rectangle at (x, y) moved into workArea, in
    // this order: left edge, right edge, top edge, bottom edge. The size never changes, so a
    // rectangle larger than the work area ends flush with its right and bottom edges and may
    // start beyond its left and top edges.
    static QPoint clampToWorkArea(qint64 x, qint64 y, qint64 width, qint64 height, const QRect& workArea);

    // The work area of a screen of the given geometry with the given insets.
    static QRect workArea(const QRect& screen, const QMargins& insets) { return screen.marginsRemoved(insets); }
    // The insets of a screen: the strips of its geometry outside its available geometry.
    static QMargins insets(const QScreen& screen);
    // The screen that holds the largest part of the rectangle, or nullptr when it lies on none.
    static QScreen* screenHolding(qint64 x, qint64 y, qint64 width, qint64 height);
};
