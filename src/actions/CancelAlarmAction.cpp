#include "CancelAlarmAction.h"

#include "model/TodoItem.h"

CancelAlarmAction::CancelAlarmAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : ItemAction(item, host, parent) {
    setIconAndTexts(QStringLiteral("/resources/clearalarm.png"), QStringLiteral("cancelalarm"));
}

void CancelAlarmAction::actionPerformed() {
    const std::shared_ptr<TodoItem> item = _item.lock();
    if (!item)
        return;
    item->setAlarm(0);
}
