#pragma once
// A ready-made editable folding-list model that owns its items. Operations that change
// the sequence announce the change afterwards, except retainAll; a failed change
// (index out of range, std::out_of_range; a null item, std::invalid_argument) changes and
// announces nothing.
#include "jtrellin/model/AbstractTrellinModel.h"
#include "jtrellin/model/TrellinItem.h"

#include <QString>
#include <memory>
#include <vector>

class DefaultTrellinModel : public AbstractTrellinModel {
public:
    using ItemPtr = std::shared_ptr<TrellinItem>;
    using Items = std::vector<ItemPtr>;

    DefaultTrellinModel() = default;

    // Also lets go of the items retainAll removed, once every listener has been told.
    void fireModelChanged() override;

    QString toString() const;
    int getTrellinItemCount() const override;
    TrellinItem* getTrellinItem(int index) const override;
    Items toArray() const { return _items; }
    int size() const;
    // Returns the element replaced. Announces.
    ItemPtr set(int index, ItemPtr item);
    // Removes the elements not in items without announcing it. A list showing this model goes
    // on showing the removed items until the next announcement, so they live until then.
    bool retainAll(const Items& items);
    // Announces whether or not anything was removed.
    bool removeAll(const Items& items);
    // Announces whether or not the item was present.
    bool remove(const TrellinItem* item);
    ItemPtr remove(int index);
    int lastIndexOf(const TrellinItem* item) const;
    bool isEmpty() const { return _items.empty(); }
    int indexOf(const TrellinItem* item) const;
    ItemPtr get(int index) const;
    bool containsAll(const Items& items) const;
    bool contains(const TrellinItem* item) const;
    void clear();
    // Both forms announce unconditionally.
    bool addAll(const Items& items);
    bool addAll(int index, const Items& items);
    bool add(ItemPtr item);
    void add(int index, ItemPtr item);

private:
    void checkIndex(int index, int limit) const;
    static void checkItem(const ItemPtr& item);

    Items _items;
    // Removed without an announcement: kept until the next one.
    Items _unannouncedRemovals;
};
