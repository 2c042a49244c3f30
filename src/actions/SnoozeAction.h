#pragma once
// SNOOZE in the fired-alarm strip: the alarm rings again after the delay chosen in the item's snooze list.
#include "ItemAction.h"

class SnoozeAction : public ItemAction {
    Q_OBJECT
public:
    SnoozeAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent = nullptr);

protected:
    void perform(const std::shared_ptr<TodoItem>& item) override;
};
