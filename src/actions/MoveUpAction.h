#pragma once
// Moves the item one place up the list; nothing on the first item.
#include "ItemAction.h"

class MoveUpAction : public ItemAction {
    Q_OBJECT
public:
    MoveUpAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent = nullptr);

protected:
    void perform(const std::shared_ptr<TodoItem>& item) override;
};
