#pragma once
// An item finished folding open or shut.
#include "jtrellin/event/TrellinEvent.h"

#include <QString>

class TrellinItem;

class TrellinItemAnimatedEvent : public TrellinEvent {
public:
    TrellinItemAnimatedEvent(TrellinModel* model, TrellinItem* item, bool opened)
        : TrellinEvent(model), _item(item), _opened(opened) {}

    // "opened: <item>" or "closed: <item>"
    QString toString() const;
    bool wasOpened() const { return _opened; }
    TrellinItem* getItem() const { return _item; }

private:
    TrellinItem* _item;
    bool _opened;
};
