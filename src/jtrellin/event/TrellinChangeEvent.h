#pragma once
// A model's announcement that its item sequence changed.
#include "jtrellin/event/TrellinEvent.h"

class TrellinChangeEvent : public TrellinEvent {
public:
    explicit TrellinChangeEvent(TrellinModel* model) : TrellinEvent(model) {}
};
