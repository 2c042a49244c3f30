#pragma once
// Marks the item completed or not. Its icon shows a ticked box for a completed item, an empty
// one otherwise; it changes only when this very command is used (an item carries two: one in
// its tool bar and one in its title menu).
#include "ItemAction.h"

class ToggleCompleteAction : public ItemAction {
    Q_OBJECT
public:
    ToggleCompleteAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent = nullptr);

    // The icon for the item's present state.
    void updateIcon();
    // The icon for the given state (a command made late shows the state the item was made with).
    void showIconFor(bool completed);

protected:
    void perform(const std::shared_ptr<TodoItem>& item) override;
};
