/*
 * Finds the scroll area a view sits in and scrolls it vertically just far enough that a given
 * rectangle of the view shows, using a pure helper that computes the needed offset.
 */
#include "jtrellin/helpers/ScrollUtil.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace ScrollUtil {

QAbstractScrollArea* enclosingScrollArea(const QWidget* view) {
    QWidget* viewport = view->parentWidget();
    if (!viewport)
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(viewport->parentWidget());
    return area && area->viewport() == viewport ? area : nullptr;
}

// With a 100-tall visible part, a 30-tall child at 90 gives -90+100-30 = -20, so the caller
// scrolls 20 further down and the child's bottom meets the view's bottom; a 30-tall child at -10
// gives 10, so it scrolls 10 back up.
int positionAdjustment(int parentExtent, int childExtent, int childAt) {
    if (childAt >= 0 && childExtent + childAt <= parentExtent)
        return 0;
    if (childAt <= 0 && childExtent + childAt >= parentExtent)
        return 0;
    if (childAt > 0 && childExtent <= parentExtent)
        return -childAt + parentExtent - childExtent;
    if (childAt >= 0 && childExtent >= parentExtent)
        return -childAt;
    if (childAt <= 0 && childExtent <= parentExtent)
        return -childAt;
    if (childAt < 0 && childExtent >= parentExtent)
        return -childAt + parentExtent - childExtent;
    return 0;
}

void scrollRectToVisible(QWidget* view, const QRect& rect) {
    QAbstractScrollArea* area = enclosingScrollArea(view);
    if (!area)
        return;
    QScrollBar* bar = area->verticalScrollBar();
    const int extent = area->viewport()->height();
    const int value = bar->value();
    const int adjustment = positionAdjustment(extent, rect.height(), rect.y() - value);
    // The largest value puts the view's bottom at the viewport's bottom; a view shorter than the
    // viewport gives 0, so nothing scrolls.
    const int maximum = std::max(0, view->height() - extent);
    bar->setRange(0, maximum);
    bar->setValue(std::clamp(value - adjustment, 0, maximum));
}

} // namespace ScrollUtil
