#include "MoveDownAction.h"

#include "CommandHost.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"

MoveDownAction::MoveDownAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : ItemAction(item, host, parent) {
    setIconAndTexts(QStringLiteral("/resources/down.png"), QStringLiteral("movedown"));
}

void MoveDownAction::actionPerformed() {
    const std::shared_ptr<TodoItem> item = _item.lock();
    if (!item)
        return;
    TodoModel* model = _host.getModel();
    if (!model)
        return;
    const int i = model->indexOfItem(item.get());
    if (i >= 0 && i < model->getTrellinItemCount() - 1)
        model->move(i, i + 1);
}
