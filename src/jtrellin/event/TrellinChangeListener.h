/*
 * Interface through which a model announces changes to its item sequence.
 */
#pragma once
#include "jtrellin/event/TrellinChangeEvent.h"

class TrellinChangeListener {
public:
    virtual ~TrellinChangeListener() = default;
    virtual void stateChanged(const TrellinChangeEvent& e) = 0;
};
