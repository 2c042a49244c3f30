#pragma once
// A read-only list view of the to-do list for list widgets (the print selection). It
// announces no changes of its own.
#include <memory>

class TodoItem;
class TodoModel;

class ListTodoModel {
public:
    explicit ListTodoModel(const TodoModel& model) : _model(model) {}

    int getSize() const;
    // Throws std::out_of_range outside the list.
    std::shared_ptr<TodoItem> getElementAt(int index) const;

private:
    const TodoModel& _model;
};
