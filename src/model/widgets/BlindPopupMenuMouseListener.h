#pragma once
// The pop-up menu of an item's title button: Rename, Completed, Delete, Move Up, Move Down and
// Print. The menu and its commands are made the first time it opens.
#include "PopupMenuMouseListener.h"
#include "PrintActionFactory.h"

#include <memory>

class CommandHost;
class MoveDownAction;
class MoveUpAction;
class QMenu;
class TodoItem;

class BlindPopupMenuMouseListener : public PopupMenuMouseListener {
    Q_OBJECT
public:
    // completedWhenMade: the item's state when it was made, which the menu's Completed entry
    // shows until it is used.
    BlindPopupMenuMouseListener(QWidget* titleButton, std::weak_ptr<TodoItem> item, CommandHost& host,
                                bool completedWhenMade, PrintActionFactory printAction);

    // Move Up is offered unless the item is first, Move Down unless it is last.
    QMenu* prepareMenu() override;
    // nullptr until the menu was first made.
    QMenu* menu() const { return _blindPopupMenu; }
    MoveUpAction* moveUpAction() const { return _moveUpAction; }
    MoveDownAction* moveDownAction() const { return _moveDownAction; }

private:
    void buildMenu(const std::shared_ptr<TodoItem>& item);

    std::weak_ptr<TodoItem> _item;
    CommandHost& _host;
    bool _completedWhenMade;
    PrintActionFactory _printAction;
    QMenu* _blindPopupMenu = nullptr;
    MoveUpAction* _moveUpAction = nullptr;
    MoveDownAction* _moveDownAction = nullptr;
};
