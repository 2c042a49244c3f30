/*
 * Item command with the up picture; it moves its item one place up through the shared moveBy, with
 * delta -1.
 */
#include "MoveUpAction.h"

#include "CommandHost.h"

MoveUpAction::MoveUpAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : ItemAction(item, host, parent) {
    setIconAndTexts(QStringLiteral("/resources/up.png"), QStringLiteral("moveup"));
}

void MoveUpAction::perform(const std::shared_ptr<TodoItem>& item) { moveBy(item, -1); }
