/*
 * Interface told when an item has finished folding open or shut.
 */
#pragma once
#include "jtrellin/event/TrellinItemAnimatedEvent.h"

class TrellinItemAnimatedListener {
public:
    virtual ~TrellinItemAnimatedListener() = default;
    virtual void trellinItemAnimated(const TrellinItemAnimatedEvent& e) = 0;
};
