#pragma once
// Clears the item's alarm (Cancel in the fired-alarm strip and in the alarm line's menu).
#include "ItemAction.h"

class CancelAlarmAction : public ItemAction {
    Q_OBJECT
public:
    CancelAlarmAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent = nullptr);

protected:
    void perform(const std::shared_ptr<TodoItem>& item) override;
};
