#pragma once
// A command that acts on one to-do item. It keeps the item for its whole life but does not
// keep it alive: the item owns the widgets that carry its commands.
#include "VeskalAction.h"

#include <memory>

class CommandHost;
class TodoItem;

class ItemAction : public VeskalAction {
    Q_OBJECT
public:
    // Does nothing once the item is gone.
    void actionPerformed() final;

protected:
    ItemAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent);
    // The icon of an embedded picture, and the texts of the prefix, in that order.
    void setIconAndTexts(const QString& iconPath, const QString& prefix);
    // The icon of an embedded picture, read once and shared by every item's commands (each
    // opened body carries five of them). GUI thread only.
    static QIcon sharedIcon(const QString& iconPath);
    // What the command does to its item, which is still there.
    virtual void perform(const std::shared_ptr<TodoItem>& item) = 0;
    // Moves the item by delta places in the list when it stays inside the list.
    void moveBy(const std::shared_ptr<TodoItem>& item, int delta);

    std::weak_ptr<TodoItem> _item;
    CommandHost& _host;
};
