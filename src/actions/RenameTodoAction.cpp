/*
 * The rename command of one item asks for a new summary through SummaryPrompt, starting from the
 * present one, and stores the answer on the item.
 */
#include "RenameTodoAction.h"

#include "CommandHost.h"
#include "SummaryPrompt.h"
#include "model/TodoItem.h"
#include "utils/core/Nls.h"

RenameTodoAction::RenameTodoAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : ItemAction(item, host, parent) {
    setIconAndTexts(QStringLiteral("/resources/rename.png"), QStringLiteral("renametodo"));
}

void RenameTodoAction::perform(const std::shared_ptr<TodoItem>& item) {
    const Nls& nls = _host.getNls();
    // An item with no summary starts from an empty text; a cancelled prompt leaves the summary
    // untouched.
    const auto summary = SummaryPrompt::ask(_host, nls.get(QStringLiteral("renametodo-tooltip")),
                                            nls.get(QStringLiteral("rename-dialog-text")),
                                            item->getSummary().value_or(QString()));
    // Stored even when unchanged.
    if (summary)
        item->setSummary(*summary);
}
