/*
 * Placement helpers that compute in 64-bit integers, so sums of extreme stored coordinates cannot
 * overflow; saturate clamps the results back into the int range.
 */
#include "ScreenBounds.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace {

// For example, 3,000,000,000 becomes 2,147,483,647.
int saturate(qint64 value) {
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QPoint ScreenBounds::clampToWorkArea(qint64 x, qint64 y, qint64 width, qint64 height, const QRect& workArea) {
    const qint64 left = workArea.x();
    const qint64 top = workArea.y();
    // right and bottom are one past the last pixel, so x + width == right still fits.
    const qint64 right = left + workArea.width(); // exclusive
    const qint64 bottom = top + workArea.height();
    if (x < left)
        x = left;
    // Work area 0–1920, x = 1800, width 400: 2200 > 1920, so x becomes 1520.
    if (x + width > right)
        x = right - width;
    if (y < top)
        y = top;
    if (y + height > bottom)
        y = bottom - height;
    return QPoint(saturate(x), saturate(y));
}

QMargins ScreenBounds::insets(const QScreen& screen) {
    const QRect all = screen.geometry();
    const QRect free = screen.availableGeometry();
    // Right and bottom insets come from the exclusive edges: a geometry 1080 high with an
    // available area 1040 high at the same top gives a bottom inset of 40.
    return QMargins(free.left() - all.left(), free.top() - all.top(), (all.x() + all.width()) - (free.x() + free.width()),
                    (all.y() + all.height()) - (free.y() + free.height()));
}

QScreen* ScreenBounds::screenHolding(qint64 x, qint64 y, qint64 width, qint64 height) {
    QScreen* holding = nullptr;
    qint64 most = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        // Overlap is zero or negative when the rectangle misses the screen. Only a positive area
        // counts, and the strict > keeps the earlier screen on ties.
        const qint64 w = std::min(x + width, qint64(g.x()) + g.width()) - std::max(x, qint64(g.x()));
        const qint64 h = std::min(y + height, qint64(g.y()) + g.height()) - std::max(y, qint64(g.y()));
        if (w > 0 && h > 0 && w * h > most) {
            most = w * h;
            holding = screen;
        }
    }
    return holding;
}
