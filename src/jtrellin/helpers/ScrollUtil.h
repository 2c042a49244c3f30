#pragma once
// Scrolling a view inside a QAbstractScrollArea so that a rectangle of it shows.
#include <QRect>

class QAbstractScrollArea;
class QWidget;

namespace ScrollUtil {

// The scroll area whose viewport is the view's parent, or nullptr.
QAbstractScrollArea* enclosingScrollArea(const QWidget* view);

// How far to move a child of extent childExtent at childAt (relative to the visible part of
// extent parentExtent) so it shows: a part taller than the view shows from its top, one
// that fits is moved just enough; nothing moves when it shows already or covers the view.
int positionAdjustment(int parentExtent, int childExtent, int childAt);

// Scrolls vertically so that rect (view coordinates) shows. The scroll bar's range is set
// from the view's size first: while the window is hidden Qt does not update it.
void scrollRectToVisible(QWidget* view, const QRect& rect);

} // namespace ScrollUtil
