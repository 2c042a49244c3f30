/*
 * Keeps the items in a vector of shared pointers and offers a list interface on top of it. Each
 * changing method first validates its input with checkIndex or checkItem, then edits the vector,
 * then calls fireModelChanged. A throw therefore leaves both the sequence and the listeners
 * untouched. Removed items stay alive, in a local or in _unannouncedRemovals, until the
 * announcement has run, so a listener still showing their widgets never sees them destroyed during
 * the call. All lookups compare raw pointers, never item contents.
 */
#include "jtrellin/model/DefaultTrellinModel.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Identity test: true when some element of items points to this very object; an empty items gives
// false.
bool holds(const DefaultTrellinModel::Items& items, const TrellinItem* item) {
    return std::any_of(items.begin(), items.end(), [item](const auto& p) { return p.get() == item; });
}

} // namespace

// limit is the highest index allowed: size()-1 to address an element, size() to insert. For
// example, with 3 items get accepts 0..2 and add accepts 0..3.
void DefaultTrellinModel::checkIndex(int index, int limit) const {
    if (index < 0 || index > limit)
        throw std::out_of_range("Index: " + std::to_string(index) + ", Size: " + std::to_string(_items.size()));
}

void DefaultTrellinModel::checkItem(const ItemPtr& item) {
    // The list asks every item for its widgets at its next layout.
    if (!item)
        throw std::invalid_argument("A DefaultTrellinModel cannot hold a null item");
}

void DefaultTrellinModel::fireModelChanged() {
    // Taken first: a listener may call retainAll again, and those wait for the next announcement.
    const Items released = std::exchange(_unannouncedRemovals, {});
    // The released items are destroyed only when this function returns, after every listener has
    // run.
    AbstractTrellinModel::fireModelChanged();
}

QString DefaultTrellinModel::toString() const {
    QStringList parts;
    for (const auto& item : _items)
        parts << (item ? item->toString() : QStringLiteral("null"));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

int DefaultTrellinModel::getTrellinItemCount() const { return size(); }

TrellinItem* DefaultTrellinModel::getTrellinItem(int index) const { return get(index).get(); }

int DefaultTrellinModel::size() const { return static_cast<int>(_items.size()); }

DefaultTrellinModel::ItemPtr DefaultTrellinModel::set(int index, ItemPtr item) {
    // Both checks run before the exchange, so a bad index or a null item leaves the slot as it
    // was.
    checkIndex(index, size() - 1);
    checkItem(item);
    ItemPtr old = std::exchange(_items[static_cast<std::size_t>(index)], std::move(item));
    fireModelChanged();
    // The caller receives the old item; if nobody keeps it, it is destroyed only after the
    // announcement.
    return old;
}

bool DefaultTrellinModel::retainAll(const Items& items) {
    // A partition, not remove_if: remove_if would overwrite (and so destroy) the removed items.
    const auto end = std::stable_partition(_items.begin(), _items.end(),
                                           [&items](const ItemPtr& p) { return holds(items, p.get()); });
    // Any element past the partition point means something was removed.
    const bool changed = end != _items.end();
    // The tail is moved, not copied, so its items are now owned only by _unannouncedRemovals, and
    // the erase that follows drops only empty pointers.
    _unannouncedRemovals.insert(_unannouncedRemovals.end(), std::make_move_iterator(end),
                                std::make_move_iterator(_items.end()));
    _items.erase(end, _items.end());
    // Nothing is announced here, so the removed items live on until some later change calls
    // fireModelChanged.
    return changed;
}

bool DefaultTrellinModel::removeAll(const Items& items) {
    const auto end = std::stable_partition(_items.begin(), _items.end(),
                                           [&items](const ItemPtr& p) { return !holds(items, p.get()); });
    const bool changed = end != _items.end();
    // Keep the removed items alive until every listener has been told.
    Items removed(std::make_move_iterator(end), std::make_move_iterator(_items.end()));
    _items.erase(end, _items.end());
    // removed goes out of scope only after this call, so listeners still see live items.
    fireModelChanged();
    return changed;
}

bool DefaultTrellinModel::remove(const TrellinItem* item) {
    // Only the first occurrence is removed; a later duplicate of the same pointer stays in the
    // list.
    const int index = indexOf(item);
    ItemPtr removed;
    if (index >= 0) {
        removed = std::move(_items[static_cast<std::size_t>(index)]);
        _items.erase(_items.begin() + index);
    }
    fireModelChanged();
    return index >= 0;
}

DefaultTrellinModel::ItemPtr DefaultTrellinModel::remove(int index) {
    checkIndex(index, size() - 1);
    ItemPtr removed = std::move(_items[static_cast<std::size_t>(index)]);
    _items.erase(_items.begin() + index);
    fireModelChanged();
    return removed;
}

int DefaultTrellinModel::lastIndexOf(const TrellinItem* item) const {
    // Scans from the back: with the same item at 1 and 4 this returns 4, while indexOf returns 1.
    for (int i = size() - 1; i >= 0; --i) {
        if (_items[static_cast<std::size_t>(i)].get() == item)
            return i;
    }
    return -1;
}

int DefaultTrellinModel::indexOf(const TrellinItem* item) const {
    for (int i = 0; i < size(); ++i) {
        if (_items[static_cast<std::size_t>(i)].get() == item)
            return i;
    }
    return -1;
}

DefaultTrellinModel::ItemPtr DefaultTrellinModel::get(int index) const {
    checkIndex(index, size() - 1);
    return _items[static_cast<std::size_t>(index)];
}

bool DefaultTrellinModel::containsAll(const Items& items) const {
    // Each element is matched by pointer identity; an empty items gives true.
    return std::all_of(items.begin(), items.end(), [this](const ItemPtr& p) { return contains(p.get()); });
}

bool DefaultTrellinModel::contains(const TrellinItem* item) const { return indexOf(item) >= 0; }

void DefaultTrellinModel::clear() {
    Items removed;
    // Swapping into a local empties the list in one step and keeps the old items alive until after
    // the announcement.
    removed.swap(_items);
    fireModelChanged();
}

bool DefaultTrellinModel::addAll(const Items& items) { return addAll(size(), items); }

bool DefaultTrellinModel::addAll(int index, const Items& items) {
    checkIndex(index, size());
    // Every element is checked before any is inserted, so a single null among them inserts
    // nothing.
    std::for_each(items.begin(), items.end(), &DefaultTrellinModel::checkItem);
    _items.insert(_items.begin() + index, items.begin(), items.end());
    fireModelChanged();
    // An empty items returns false, but the announcement above has already been made.
    return !items.empty();
}

bool DefaultTrellinModel::add(ItemPtr item) {
    checkItem(item);
    // Always appends, so the result is always true.
    _items.push_back(std::move(item));
    fireModelChanged();
    return true;
}

void DefaultTrellinModel::add(int index, ItemPtr item) {
    checkIndex(index, size());
    checkItem(item);
    _items.insert(_items.begin() + index, std::move(item));
    fireModelChanged();
}
