#pragma once
// An item was dropped at another index. The list never moves it: its listener does.
#include "jtrellin/event/TrellinEvent.h"

#include <QString>

class TrellinItemMovedEvent : public TrellinEvent {
public:
    TrellinItemMovedEvent(TrellinModel* model, int fromIndex, int toIndex)
        : TrellinEvent(model), _fromIndex(fromIndex), _toIndex(toIndex) {}

    // "move: <from> to <to>"
    QString toString() const;
    // The index the item is to have once moved.
    int getToIndex() const { return _toIndex; }
    int getFromIndex() const { return _fromIndex; }

private:
    int _fromIndex;
    int _toIndex;
};
