/*
 * Keeps the map from model items to the components that show them as children of the list.
 * Components are made on first request, checked against the model by checkMappings, and removed
 * through removeComponent, which drops the map entry, disposes the component and deletes it. The
 * list's children, not the map, decide which components get checked or cleared.
 */
#include "jtrellin/helpers/ComponentModelMappings.h"

#include "jtrellin/JTrellin.h"
#include "jtrellin/helpers/TrellinDndListener.h"
#include "jtrellin/helpers/TrellinItemComponent.h"
#include "jtrellin/model/TrellinItem.h"
#include "jtrellin/model/TrellinModel.h"

#include <QSet>

namespace {

// Only direct children: QObject::children does not descend, so widgets inside a component are
// never taken.
QList<TrellinItemComponent*> itemComponents(JTrellin* trellin) {
    QList<TrellinItemComponent*> result;
    for (QObject* child : trellin->children()) {
        if (auto* c = qobject_cast<TrellinItemComponent*>(child))
            result.append(c);
    }
    return result;
}

} // namespace

ComponentModelMappings::ComponentModelMappings(JTrellin* trellin) : _trellin(trellin) {}

void ComponentModelMappings::reset() { _mappings.clear(); }

TrellinItemComponent* ComponentModelMappings::getTrellinItemComponent(TrellinItem* item) {
    auto it = _mappings.find(item);
    // An entry whose component was deleted holds a null guarded pointer, so a fresh component is
    // made and its insert replaces that entry.
    if (it != _mappings.end() && *it)
        return *it;
    auto* component = new TrellinItemComponent(item, _trellin);
    // A child added to a shown parent stays hidden until shown; during a drag every item
    // component is hidden and the end of the drag shows them all.
    if (!_trellin->getTrellinDndListener() || !_trellin->getTrellinDndListener()->isDragging())
        component->show();
    _mappings.insert(item, component);
    if (QWidget* initiator = item->getDragInitiator())
        component->setDragInitiator(initiator);
    return component;
}

TrellinItemComponent* ComponentModelMappings::findTrellinItemComponent(const TrellinItem* item) const {
    return _mappings.value(item).data();
}

bool ComponentModelMappings::checkMappings() {
    TrellinModel* model = _trellin->getModel();
    QSet<const TrellinItem*> items;
    const int count = model->getTrellinItemCount();
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.insert(model->getTrellinItem(i));

    bool removed = false;
    for (TrellinItemComponent* component : itemComponents(_trellin)) {
        const TrellinItem* item = component->getItem();
        // A component stays only while its item is still in the model and the map still points to
        // it; a second component for the same item is removed.
        if (items.contains(item) && _mappings.value(item) == component) {
            component->checkModelForChanges();
        } else {
            removeComponent(component);
            removed = true;
        }
    }
    return removed;
}

void ComponentModelMappings::removeItem(const TrellinItem* item) {
    TrellinItemComponent* component = _mappings.value(item).data();
    // A component no longer under the list only loses its entry; it is neither disposed nor
    // deleted here.
    if (component && component->parentWidget() == _trellin)
        removeComponent(component);
    else
        _mappings.remove(item);
}

void ComponentModelMappings::clear() {
    // Emptied first, so removeComponent finds no entry and only disposes and deletes each child
    // component.
    _mappings.clear();
    for (TrellinItemComponent* component : itemComponents(_trellin))
        removeComponent(component);
}

void ComponentModelMappings::removeComponent(TrellinItemComponent* component) {
    // Its item may be gone already: the entry goes by the component, never by asking the item.
    auto it = _mappings.find(component->getItem());
    if (it != _mappings.end() && *it == component)
        _mappings.erase(it);
    component->dispose();
    delete component;
}
