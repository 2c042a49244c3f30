#pragma once
// A model's announcement that its item sequence changed. A model may say what kind of change
// it was, so that a listener does only what that change needs: a list of thousands of items
// that grows by one item at a time must not look at every item each time.
#include "jtrellin/event/TrellinEvent.h"

class TrellinItem;

class TrellinChangeEvent : public TrellinEvent {
public:
    enum class Kind {
        Any,     // anything may have changed
        Added,   // getItem() was inserted; the other items kept their order
        Removed, // getItem() is no longer in the model (it lives while the listeners are told);
                 // the other items kept their order
        Moved,   // the same items, in another order
    };

    explicit TrellinChangeEvent(TrellinModel* model, Kind kind = Kind::Any, const TrellinItem* item = nullptr)
        : TrellinEvent(model), _kind(kind), _item(item) {}

    Kind getKind() const { return _kind; }
    // The item added or removed; nullptr for the other kinds.
    const TrellinItem* getItem() const { return _item; }

private:
    Kind _kind;
    const TrellinItem* _item;
};
