/*
 * Flips the item's completed state and shows a ticked or empty box to match.
 */
#include "ToggleCompleteAction.h"

#include "CommandHost.h"
#include "model/TodoItem.h"
#include "utils/IconFactory.h"

ToggleCompleteAction::ToggleCompleteAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : ItemAction(item, host, parent) {
    updateIcon();
    setIconAndTexts(QString(), QStringLiteral("togglecomplete"));
}

void ToggleCompleteAction::perform(const std::shared_ptr<TodoItem>& item) {
    // The icon is refreshed after the toggle, so it shows the new state.
    item->toggleCompletedStatus();
    updateIcon();
}

void ToggleCompleteAction::updateIcon() {
    // The item is held weakly; once it is gone, the icon is left as it was.
    if (const std::shared_ptr<TodoItem> item = _item.lock())
        showIconFor(item->isComplete());
}

void ToggleCompleteAction::showIconFor(bool completed) {
    setIcon(sharedIcon(completed ? QStringLiteral("/resources/boxtick.png") : QStringLiteral("/resources/box.png")));
}
