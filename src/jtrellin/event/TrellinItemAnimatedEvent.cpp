/*
 * Builds the event's text from the fold's direction and the item, or null when none.
 */
#include "jtrellin/event/TrellinItemAnimatedEvent.h"

#include "jtrellin/model/TrellinItem.h"

QString TrellinItemAnimatedEvent::toString() const {
    return (_opened ? QStringLiteral("opened: ") : QStringLiteral("closed: "))
        + (_item ? _item->toString() : QStringLiteral("null"));
}
