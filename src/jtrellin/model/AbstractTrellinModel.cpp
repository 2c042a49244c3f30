/*
 * Keeps a model's change listeners and the list that shows it. Each announced change becomes one
 * TrellinChangeEvent handed to every listener through the listener list. On destruction, a list
 * still alive (tracked by a guarded pointer) is told the model is gone.
 */
#include "jtrellin/model/AbstractTrellinModel.h"

#include "jtrellin/JTrellin.h"

AbstractTrellinModel::AbstractTrellinModel() = default;

AbstractTrellinModel::~AbstractTrellinModel() {
    // A list still showing this model must not call into it once it is gone.
    if (_trellin)
        _trellin->modelDestroyed(this);
}

// Replaces any earlier list; only the latest one is told when the model is destroyed.
void AbstractTrellinModel::setJTrellin(JTrellin* trellin) { _trellin = trellin; }

void AbstractTrellinModel::removeChangeListener(TrellinChangeListener* listener) {
    listenerList.remove(listener);
}

JTrellin* AbstractTrellinModel::getJTrellin() const { return _trellin.data(); }

void AbstractTrellinModel::fireModelChanged() { tellListeners(TrellinChangeEvent(this)); }

void AbstractTrellinModel::fireModelChangedBy(TrellinChangeEvent::Kind kind, const TrellinItem* item) {
    tellListeners(TrellinChangeEvent(this, kind, item));
}

void AbstractTrellinModel::tellListeners(const TrellinChangeEvent& event) {
    listenerList.fire([&event](TrellinChangeListener& l) { l.stateChanged(event); });
}

void AbstractTrellinModel::addChangeListener(TrellinChangeListener* listener) {
    listenerList.add(listener);
}
