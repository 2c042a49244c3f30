/*
 * Interface told of a drop; the listener moves the item itself.
 */
#pragma once
#include "jtrellin/event/TrellinItemMovedEvent.h"

class TrellinItemMovedListener {
public:
    virtual ~TrellinItemMovedListener() = default;
    virtual void trellinItemMoved(const TrellinItemMovedEvent& e) = 0;
};
