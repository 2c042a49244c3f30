/*
 * Implements the fixed plinth-and-blind item: plain accessors, plus a destructor that deletes both
 * widgets.
 */
#include "jtrellin/model/DefaultTrellinItem.h"

#include "jtrellin/TrellinConstants.h"
#include "jtrellin/helpers/ComponentUtil.h"

DefaultTrellinItem::DefaultTrellinItem(QWidget* plinth, QWidget* blind) : _plinth(plinth), _blind(blind) {}

DefaultTrellinItem::~DefaultTrellinItem() {
    // A guarded pointer reads null once its widget was deleted elsewhere, and deleting null does
    // nothing.
    delete _plinth.data();
    delete _blind.data();
}

QString DefaultTrellinItem::toString() const {
    return QStringLiteral("Plinth:") + ComponentUtil::componentText(_plinth) + QStringLiteral(" Blind:")
        + ComponentUtil::componentText(_blind);
}

int DefaultTrellinItem::getDefaultPlinthHeight() const { return TrellinConstants::DEFAULT_PLINTH_HEIGHT; }
