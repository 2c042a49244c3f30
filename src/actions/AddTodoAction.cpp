/*
 * Creates a to-do item from a summary the user types, appends it to the host's model, and then
 * shows and focuses it.
 */
#include "AddTodoAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "SummaryPrompt.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"
#include "utils/IconFactory.h"
#include "utils/core/Nls.h"

AddTodoAction::AddTodoAction(CommandHost& host, ModelHost& itemHost, QObject* parent)
    : VeskalAction(parent), _host(host), _itemHost(itemHost) {
    setIcon(IconFactory::getInstance().getIcon(QStringLiteral("/resources/add.png")).toIcon());
    Helper::setBasicActionValues(*this, QStringLiteral("addtodo"), host.getNls());
}

void AddTodoAction::actionPerformed() {
    const Nls& nls = _host.getNls();
    const auto summary = SummaryPrompt::ask(_host, nls.get(QStringLiteral("addtodo-tooltip")),
                                            nls.get(QStringLiteral("addtodo-dialog-text")), QString());
    // A cancelled prompt gives no summary, and nothing is added.
    if (!summary)
        return;
    auto item = TodoItem::create(_itemHost, *summary);
    _host.getModel()->add(item);
    // The item is unfolded and scrolled into view before its editor takes the keyboard, so typing
    // starts in a visible editor.
    _host.showItem(item);
    item->focusEditor();
}
