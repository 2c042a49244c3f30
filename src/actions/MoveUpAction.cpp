#include "MoveUpAction.h"

#include "CommandHost.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"

MoveUpAction::MoveUpAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : ItemAction(item, host, parent) {
    setIconAndTexts(QStringLiteral("/resources/up.png"), QStringLiteral("moveup"));
}

void MoveUpAction::actionPerformed() {
    const std::shared_ptr<TodoItem> item = _item.lock();
    if (!item)
        return;
    TodoModel* model = _host.getModel();
    if (!model)
        return;
    const int i = model->indexOfItem(item.get());
    if (i > 0)
        model->move(i, i - 1);
}
