/*
 * Deletes its item from the host's model, first asking the user to confirm unless the options turn
 * confirmation off.
 */
#include "DeleteTodoAction.h"

#include "CommandHost.h"
#include "app/Prompts.h"
#include "model/Options.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"
#include "utils/core/Nls.h"

DeleteTodoAction::DeleteTodoAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : ItemAction(item, host, parent) {
    setIconAndTexts(QStringLiteral("/resources/delete.png"), QStringLiteral("deletetodo"));
}

void DeleteTodoAction::perform(const std::shared_ptr<TodoItem>& item) {
    if (!_host.getOptions()->getIgnoreDeleteConfirm()) {
        // An item without a summary is named with an empty text in the question.
        const Nls& nls = _host.getNls();
        // The summary is an argument, never part of the format; the box shows plain text.
        const QString question =
            nls.format(QStringLiteral("deleteconfirmation"), {item->getSummary().value_or(QString())});
        // Declining returns before deleteItem is called, so the item and the list stay unchanged.
        if (!_host.prompts().confirm(_host.mainWindow(), nls.get(QStringLiteral("deletetodo-tooltip")), question))
            return;
    }
    _host.getModel()->deleteItem(item);
}
