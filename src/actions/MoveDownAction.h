#pragma once
// Moves the item one place down the list; nothing on the last item.
#include "ItemAction.h"

class MoveDownAction : public ItemAction {
    Q_OBJECT
public:
    MoveDownAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent = nullptr);

protected:
    void perform(const std::shared_ptr<TodoItem>& item) override;
};
