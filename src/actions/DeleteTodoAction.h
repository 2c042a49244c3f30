#pragma once
// Deletes the item, after asking unless the settings say not to.
#include "ItemAction.h"

class DeleteTodoAction : public ItemAction {
    Q_OBJECT
public:
    DeleteTodoAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent = nullptr);

protected:
    void perform(const std::shared_ptr<TodoItem>& item) override;
};
