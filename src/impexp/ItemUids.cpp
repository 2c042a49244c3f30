#include "ItemUids.h"

#include <QRandomGenerator>

// 44 random bits: far from overflowing, and at most 14 digits in a UID.
ItemUids::ItemUids() : _next((QRandomGenerator::system()->generate64() >> 20) + 1) {}

quint64 ItemUids::idOf(const std::shared_ptr<TodoItem>& item) {
    std::lock_guard lock(_mutex);
    auto it = _ids.find(item.get());
    // An entry whose item is gone may have left its address to a new item.
    if (it != _ids.end() && it->second.item.lock() == item)
        return it->second.id;
    const quint64 id = _next++;
    _ids[item.get()] = {item, id};
    if (_ids.size() >= _pruneAt)
        dropGone();
    return id;
}

void ItemUids::dropGone() {
    std::erase_if(_ids, [](const auto& entry) { return entry.second.item.expired(); });
    _pruneAt = std::max<std::size_t>(1024, _ids.size() * 2);
}
