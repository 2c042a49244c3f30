#pragma once
// The to-do items as rows of a list widget, as the list held them when the rows were made:
// each row shows the item's summary, struck through when the item is completed.
#include <QAbstractListModel>
#include <memory>
#include <vector>

class ListTodoModel;
class TodoItem;

class TodoRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TodoRowsModel(const ListTodoModel& items, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::shared_ptr<TodoItem>& itemAt(int row) const { return _items.at(std::size_t(row)); }

private:
    std::vector<std::shared_ptr<TodoItem>> _items;
};
