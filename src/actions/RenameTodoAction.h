#pragma once
// Asks for a new summary of the item, starting from the present one.
#include "ItemAction.h"

class RenameTodoAction : public ItemAction {
    Q_OBJECT
public:
    RenameTodoAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent = nullptr);

protected:
    void perform(const std::shared_ptr<TodoItem>& item) override;
};
