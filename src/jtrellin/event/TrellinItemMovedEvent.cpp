/*
 * Formats a moved event as its from and to indices.
 */
#include "jtrellin/event/TrellinItemMovedEvent.h"

QString TrellinItemMovedEvent::toString() const {
    return QStringLiteral("move: %1 to %2").arg(_fromIndex).arg(_toIndex);
}
