#pragma once
// Numbers that identify to-do items for the rest of the run, for the UIDs of exported
// calendars: an item keeps its number through every export of the run, and no two items of
// the run share one. Numbers start from a random base each run, so items of different runs
// do not share UIDs either (calendar programs would merge them into one).
#include <QtGlobal>
#include <memory>
#include <mutex>
#include <unordered_map>

class TodoItem;

class ItemUids {
public:
    ItemUids();
    explicit ItemUids(quint64 base) : _next(base) {}

    quint64 idOf(const std::shared_ptr<TodoItem>& item);

private:
    struct Entry {
        std::weak_ptr<TodoItem> item;
        quint64 id;
    };
    void dropGone();

    std::mutex _mutex;
    std::unordered_map<const TodoItem*, Entry> _ids;
    std::size_t _pruneAt = 1024;
    quint64 _next;
};
