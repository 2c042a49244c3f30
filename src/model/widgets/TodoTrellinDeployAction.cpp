#include "TodoTrellinDeployAction.h"

#include "TodoItemWidgets.h"
#include "model/TodoItem.h"

TodoTrellinDeployAction::TodoTrellinDeployAction(TodoItem* item, QObject* parent)
    : TrellinDeployAction(item, nullptr, parent) {}

void TodoTrellinDeployAction::actionPerformed(QObject* source) {
    // The list measures the body when the fold starts: it must be there by then.
    if (auto* item = dynamic_cast<TodoItem*>(_item))
        TodoItemWidgets::prepareToUnfold(*item);
    TrellinDeployAction::actionPerformed(source);
}
