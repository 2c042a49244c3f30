#include "RenameTodoAction.h"

#include "CommandHost.h"
#include "app/Prompts.h"
#include "model/TodoItem.h"
#include "utils/core/Nls.h"

RenameTodoAction::RenameTodoAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : ItemAction(item, host, parent) {
    setIconAndTexts(QStringLiteral("/resources/rename.png"), QStringLiteral("renametodo"));
}

void RenameTodoAction::actionPerformed() {
    const std::shared_ptr<TodoItem> item = _item.lock();
    if (!item)
        return;
    const Nls& nls = _host.getNls();
    const QString title = nls.get(QStringLiteral("renametodo-tooltip"));
    for (;;) {
        const auto summary = _host.prompts().input(_host.mainWindow(), title,
                                                   nls.get(QStringLiteral("rename-dialog-text")),
                                                   item->getSummary().value_or(QString()));
        if (!summary)
            return;
        if (summary->isEmpty()) {
            _host.prompts().message(_host.mainWindow(), title, nls.get(QStringLiteral("no-text-entered-error")),
                                    Prompts::Kind::Error);
            continue;
        }
        // Not trimmed, and stored even when unchanged.
        item->setSummary(*summary);
        return;
    }
}
