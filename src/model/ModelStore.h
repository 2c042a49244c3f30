#pragma once
// The data file's root: the item list, written and read by the stored XML form
//   <ModelStore><__items><TodoItem serialization="custom"><TodoItem><default>
//     __alarm, __completed, __start, __summary, __text
//   </default></TodoItem></TodoItem>...</__items></ModelStore>
#include "TodoItem.h"

#include <QByteArray>
#include <memory>
#include <vector>

class ModelStore {
public:
    using Items = std::vector<std::shared_ptr<TodoItem>>;

    static inline const QString ROOT = QStringLiteral("ModelStore");
    static inline const QString ITEM_ALIAS = QStringLiteral("TodoItem");

    // Wraps the live list itself (no copy); the caller holds the list's lock while it is used.
    explicit ModelStore(const Items& items) : _items(items) {}

    const Items& getItems() const { return _items; }
    // The whole document in the file's encoding.
    QByteArray toXml() const;

    // The stored values of the items of a document, in order. LoadFailure when the document is
    // malformed, has another root, or holds an element that matches no field or a bad value.
    static std::vector<TodoItem::Fields> fromXml(const QByteArray& bytes);

    static QByteArray toXml(const std::vector<TodoItem::Fields>& items);

private:
    const Items& _items;
};
