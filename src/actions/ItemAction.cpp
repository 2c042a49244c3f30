/*
 * Base of the per-item commands. It holds the item weakly and runs the subclass's perform only
 * while the item exists. It also shares the icon cache and list moves among subclasses.
 */
#include "ItemAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "model/TodoModel.h"
#include "utils/IconFactory.h"

#include <QHash>

ItemAction::ItemAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : VeskalAction(parent), _item(item), _host(host) {}

void ItemAction::setIconAndTexts(const QString& iconPath, const QString& prefix) {
    if (!iconPath.isEmpty())
        setIcon(sharedIcon(iconPath));
    Helper::setBasicActionValues(*this, prefix, _host.getNls());
}

QIcon ItemAction::sharedIcon(const QString& iconPath) {
    // A function-local cache keyed by path: each picture is loaded once, and later calls return
    // the stored icon.
    static QHash<QString, QIcon> icons;
    auto it = icons.find(iconPath);
    if (it == icons.end())
        it = icons.insert(iconPath, IconFactory::getInstance().getIcon(iconPath).toIcon());
    return *it;
}

void ItemAction::actionPerformed() {
    // Locking gives an owning pointer for the whole call, so the item cannot vanish while perform
    // runs.
    if (const std::shared_ptr<TodoItem> item = _item.lock())
        perform(item);
}

void ItemAction::moveBy(const std::shared_ptr<TodoItem>& item, int delta) {
    TodoModel* model = _host.getModel();
    if (!model)
        return;
    const int from = model->indexOfItem(item.get());
    // E.g. with three items, moving the last one (index 2) by +1 targets index 3, which is outside
    // the count, so nothing moves.
    const int to = from + delta;
    // Not in the list (-1), or already at the end it would leave: nothing happens.
    if (from >= 0 && to >= 0 && to < model->getTrellinItemCount())
        model->move(from, to);
}
