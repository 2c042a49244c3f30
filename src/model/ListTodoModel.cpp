#include "ListTodoModel.h"

#include "TodoModel.h"

int ListTodoModel::getSize() const { return _model.getSize(); }

std::shared_ptr<TodoItem> ListTodoModel::getElementAt(int index) const { return _model.getItem(index); }
