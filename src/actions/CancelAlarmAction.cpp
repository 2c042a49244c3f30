/*
 * Item command that clears the alarm by setting it to 0; it acts only while the item still exists.
 */
#include "CancelAlarmAction.h"

#include "model/TodoItem.h"

CancelAlarmAction::CancelAlarmAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : ItemAction(item, host, parent) {
    setIconAndTexts(QStringLiteral("/resources/clearalarm.png"), QStringLiteral("cancelalarm"));
}

void CancelAlarmAction::perform(const std::shared_ptr<TodoItem>& item) {
    item->setAlarm(0);
}
