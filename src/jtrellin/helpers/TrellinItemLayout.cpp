/*
 * Places a component's plinth at the top, at the component's width, and its blind directly below
 * it, and reports the height the list should give the component. The plinth takes the item's
 * default height unless that is KEEP_PLINTH_HEIGHT, in which case its current height stays. The
 * blind is always sized to its clamped hint, but it adds to the preferred height only while shown.
 */
#include "jtrellin/helpers/TrellinItemLayout.h"

#include "jtrellin/helpers/TrellinItemComponent.h"
#include "jtrellin/model/TrellinItem.h"

#include <QWidget>
#include <algorithm>

TrellinItemLayout::TrellinItemLayout(TrellinItemComponent* component) : _component(component) {}

int TrellinItemLayout::preferredHeight(const QWidget* widget) {
    if (!widget)
        return 0;
    // A negative hint, such as Qt's invalid size hint, counts as 0 before clamping. For example, a
    // hint of 40 with a minimum of 50 and a maximum of 200 gives 50.
    const int hint = std::max(0, widget->sizeHint().height());
    return std::min(std::max(hint, widget->minimumHeight()), widget->maximumHeight());
}

int TrellinItemLayout::plinthHeight() const {
    const int h = _component->getDefaultPlinthHeight();
    if (h != TrellinItem::KEEP_PLINTH_HEIGHT)
        return h;
    const QWidget* plinth = _component->getPlinth();
    return plinth ? plinth->height() : 0;
}

QSize TrellinItemLayout::preferredLayoutSize() const {
    int h = plinthHeight();
    const QWidget* blind = _component->getBlind();
    if (blind && !blind->isHidden())
        h += preferredHeight(blind);
    return QSize(_component->width(), h);
}

void TrellinItemLayout::layoutContainer() const {
    const int w = _component->width();
    const int h = plinthHeight();
    if (QWidget* plinth = _component->getPlinth(); plinth && plinth->geometry() != QRect(0, 0, w, h))
        plinth->setGeometry(0, 0, w, h);
    if (QWidget* blind = _component->getBlind()) {
        const QRect bounds(0, h, w, preferredHeight(blind));
        if (blind->geometry() != bounds)
            blind->setGeometry(bounds);
    }
}
