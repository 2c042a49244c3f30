/*
 * Copies the list's items into a vector when the model is made and serves them as rows of a flat
 * list model. A row shows the item's summary and a struck-out font when the item is completed.
 */
#include "TodoRowsModel.h"

#include "model/ListTodoModel.h"
#include "model/TodoItem.h"

#include <QFont>

TodoRowsModel::TodoRowsModel(const ListTodoModel& items, QObject* parent) : QAbstractListModel(parent) {
    const int count = items.getSize();
    _items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        _items.push_back(items.getElementAt(i));
}

// A flat list: only the invisible root has rows.
int TodoRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(_items.size()); }

QVariant TodoRowsModel::data(const QModelIndex& index, int role) const {
    // An invalid index or a row past the end gets an empty value.
    if (!index.isValid() || index.row() >= int(_items.size()))
        return {};
    const TodoItem& item = *_items[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return item.getSummary().value_or(QString());
    case Qt::FontRole:
        if (item.isComplete()) {
            // Only the strike-out is set, so the list's own font supplies the rest.
            QFont struck;
            struck.setStrikeOut(true);
            return struck;
        }
        return {};
    default: return {};
    }
}
