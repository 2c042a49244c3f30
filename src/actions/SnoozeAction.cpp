/*
 * The snooze command has no icon and hands the item to its own snooze, which decides the delay.
 */
#include "SnoozeAction.h"

#include "model/TodoItem.h"

SnoozeAction::SnoozeAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : ItemAction(item, host, parent) {
    setIconAndTexts(QString(), QStringLiteral("snooze"));
}

void SnoozeAction::perform(const std::shared_ptr<TodoItem>& item) {
    item->snooze();
}
