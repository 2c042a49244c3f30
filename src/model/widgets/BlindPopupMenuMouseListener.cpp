/*
 * Builds the title button's menu once, from the first live item: rename, complete toggle, delete,
 * move up, move down and, if the factory gives one, a print entry. On each opening the move
 * entries are enabled from the item's current place in the model.
 */
#include "BlindPopupMenuMouseListener.h"

#include "actions/CommandHost.h"
#include "actions/DeleteTodoAction.h"
#include "actions/MoveDownAction.h"
#include "actions/MoveUpAction.h"
#include "actions/RenameTodoAction.h"
#include "actions/ToggleCompleteAction.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"

#include <QMenu>
#include <QWidget>

BlindPopupMenuMouseListener::BlindPopupMenuMouseListener(QWidget* titleButton, std::weak_ptr<TodoItem> item,
                                                         CommandHost& host, bool completedWhenMade,
                                                         PrintActionFactory printAction)
    : PopupMenuMouseListener(titleButton), _item(std::move(item)), _host(host), _completedWhenMade(completedWhenMade),
      _printAction(std::move(printAction)) {}

void BlindPopupMenuMouseListener::buildMenu(const std::shared_ptr<TodoItem>& item) {
    _blindPopupMenu = new QMenu(target());
    _blindPopupMenu->addAction(new RenameTodoAction(item, _host, _blindPopupMenu));
    auto* toggle = new ToggleCompleteAction(item, _host, _blindPopupMenu);
    // The icon follows the completion state given when the listener was made; it is not refreshed
    // later.
    toggle->showIconFor(_completedWhenMade);
    _blindPopupMenu->addAction(toggle);
    _blindPopupMenu->addAction(new DeleteTodoAction(item, _host, _blindPopupMenu));
    _blindPopupMenu->addSeparator();
    _moveUpAction = new MoveUpAction(item, _host, _blindPopupMenu);
    _blindPopupMenu->addAction(_moveUpAction);
    _moveDownAction = new MoveDownAction(item, _host, _blindPopupMenu);
    _blindPopupMenu->addAction(_moveDownAction);
    // The Print entry is the main window's command for this item.
    if (_printAction) {
        // The factory may return null; then neither the separator nor an entry is added.
        if (QAction* print = _printAction(item, _blindPopupMenu)) {
            _blindPopupMenu->addSeparator();
            _blindPopupMenu->addAction(print);
        }
    }
}

QMenu* BlindPopupMenuMouseListener::prepareMenu() {
    const std::shared_ptr<TodoItem> item = _item.lock();
    if (!item)
        return nullptr;
    if (!_blindPopupMenu)
        buildMenu(item);
    const TodoModel* model = _host.getModel();
    // With no model the index is -1 and the count 0, so both move entries are disabled.
    const int index = model ? model->indexOfItem(item.get()) : -1;
    const int count = model ? model->getTrellinItemCount() : 0;
    // E.g. with count 3: index 0 can only move down, index 2 only up, index 1 both ways; an item
    // not found (-1) can do neither.
    _moveUpAction->setEnabled(index > 0);
    _moveDownAction->setEnabled(index >= 0 && index < count - 1);
    return _blindPopupMenu;
}
