/*
 * Places the picker against its target: the alignment code picks an offset from the target's
 * top-left, and the result is then clamped into the available area.
 */
#include "PickerPlacement.h"

#include "jcalvex/JCalvexPicker.h"

namespace {
// Unknown codes count as right-aligned, like the two right-target ones.
bool rightAligned(int position) {
    return position != JCalvexPicker::ALIGN_BOTTOM_LEFT_TARGET && position != JCalvexPicker::ALIGN_TOP_LEFT_TARGET;
}
bool below(int position) {
    return position == JCalvexPicker::ALIGN_BOTTOM_LEFT_TARGET || position == JCalvexPicker::ALIGN_BOTTOM_RIGHT_TARGET;
}
} // namespace

int PickerPlacement::xOffset(int position, QSize target, QSize dialog) {
    // Right alignment ends the dialog one pixel short of the target's right edge: a target 100
    // wide and a dialog 200 wide give -101.
    return rightAligned(position) ? target.width() - dialog.width() - 1 : 0;
}

int PickerPlacement::yOffset(int position, QSize target, QSize dialog) {
    return below(position) ? target.height() + JCalvexPicker::EXTRA_Y_OFFSET_FROM_TARGET
                           : -(dialog.height() + JCalvexPicker::EXTRA_Y_OFFSET_FROM_TARGET);
}

QPoint PickerPlacement::place(int position, QRect target, QSize dialog, QRect available) {
    QPoint p = target.topLeft() + QPoint(xOffset(position, target.size(), dialog),
                                         yOffset(position, target.size(), dialog));
    const int right = available.x() + available.width();
    const int bottom = available.y() + available.height();
    if (p.x() < available.x())
        p.setX(available.x());
    // This runs after the left check, so a dialog wider than the area ends flush right with its
    // left part cut off.
    if (right < p.x() + dialog.width())
        p.setX(right - dialog.width());
    if (p.y() < available.y())
        p.setY(available.y());
    if (bottom < p.y() + dialog.height())
        p.setY(bottom - dialog.height());
    return p;
}
