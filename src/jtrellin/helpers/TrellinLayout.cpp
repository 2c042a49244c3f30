/*
 * Stacks the model's item components top to bottom in model order, at the viewport's width and
 * each at its own size-hint height. It reports a size at least as tall as the viewport, so the
 * list fills it. preferredLayoutSize only sums the heights. layOut places each component, lays out
 * its plinth and blind, and can collect the components in order.
 */
#include "jtrellin/helpers/TrellinLayout.h"

#include "jtrellin/JTrellin.h"
#include "jtrellin/helpers/ComponentModelMappings.h"
#include "jtrellin/helpers/TrellinItemComponent.h"
#include "jtrellin/model/TrellinModel.h"

#include <algorithm>

namespace {

// The list normally sits in a viewport; a bare list measures itself.
QSize viewportSize(const JTrellin* trellin) {
    if (const QWidget* v = trellin->parentWidget())
        return v->size();
    // A height of 0 leaves the summed component heights alone to set the list's height.
    return QSize(trellin->width(), 0);
}

} // namespace

TrellinLayout::TrellinLayout(TrellinModel* model, ComponentModelMappings* mappings)
    : _mappings(mappings), _model(model) {}

QSize TrellinLayout::preferredLayoutSize(JTrellin* trellin) const {
    int h = 0;
    const int count = _model->getTrellinItemCount();
    for (int i = 0; i < count; ++i)
        h += _mappings->getTrellinItemComponent(_model->getTrellinItem(i))->sizeHint().height();
    const QSize v = viewportSize(trellin);
    return QSize(v.width(), std::max(h, v.height()));
}

QSize TrellinLayout::layOut(JTrellin* trellin, std::vector<TrellinItemComponent*>* order) const {
    const QSize v = viewportSize(trellin);
    int y = 0;
    const int count = _model->getTrellinItemCount();
    if (order) {
        order->clear();
        order->reserve(std::size_t(count));
    }
    for (int i = 0; i < count; ++i) {
        TrellinItemComponent* component = _mappings->getTrellinItemComponent(_model->getTrellinItem(i));
        if (order)
            order->push_back(component);
        const int h = component->sizeHint().height();
        const QRect bounds(0, y, v.width(), h);
        // Comparing first skips setGeometry for components already in place.
        if (component->geometry() != bounds)
            component->setGeometry(bounds);
        component->doLayout();
        y += h;
    }
    // For example, components 30 and 50 high in a 400×200 viewport end with y at 80, and the
    // method returns 400×200.
    return QSize(v.width(), std::max(y, v.height()));
}
