/*
 * Item command with the down picture; it moves its item one place down through the shared moveBy,
 * with delta +1.
 */
#include "MoveDownAction.h"

#include "CommandHost.h"

MoveDownAction::MoveDownAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : ItemAction(item, host, parent) {
    setIconAndTexts(QStringLiteral("/resources/down.png"), QStringLiteral("movedown"));
}

void MoveDownAction::perform(const std::shared_ptr<TodoItem>& item) { moveBy(item, 1); }
