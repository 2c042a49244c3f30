#pragma once
// Where the picker goes against its target: below or above it, left- or right-aligned, then
// pushed (never flipped) into the usable screen area, far edges last.
#include <QPoint>
#include <QRect>
#include <QSize>

class PickerPlacement {
public:
    static int xOffset(int position, QSize target, QSize dialog);
    static int yOffset(int position, QSize target, QSize dialog);
    // target in screen coordinates; available is the usable area of the target's screen.
    static QPoint place(int position, QRect target, QSize dialog, QRect available);
};
