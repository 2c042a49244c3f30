#pragma once
// The widgets of one to-do item: its title button (the list's plinth and drag handle) with the
// title pop-up menu, and its body (the blind, see ItemBody), filled in when first needed.
// Every state they show is read from the item; building them changes nothing of the item.
#include "PrintActionFactory.h"
#include "model/TodoItemView.h"

#include <QPointer>

class BlindPopupMenuMouseListener;
class CommandHost;
class HtmlTitleButton;
class ItemBody;
class TodoItem;
class TodoTrellinDeployAction;

class TodoItemWidgets : public TodoItemView {
public:
    // printAction: makes the Print entry of the title pop-up menu (none: no Print entry).
    TodoItemWidgets(TodoItem& item, CommandHost& host, PrintActionFactory printAction = {});
    ~TodoItemWidgets() override;
    TodoItemWidgets(const TodoItemWidgets&) = delete;
    TodoItemWidgets& operator=(const TodoItemWidgets&) = delete;

    QWidget* plinth() override;
    QWidget* blind() override;
    void refreshAlarmStatus() override;
    void updatePlinthTitle() override;
    std::optional<int> selectedSnoozeDelay() const override;
    void focusEditor() override;

    // Fills the body in, once. The list measures the body when a fold starts, so whatever
    // unfolds an item calls this first (prepareToUnfold).
    void ensureBody();
    bool hasBody() const;

    // For whoever unfolds an item (the title button, the main window's showItem): the item's
    // body, filled in, so the list folds it open showing its content.
    static void prepareToUnfold(TodoItem& item);

    HtmlTitleButton* titleButton() const;
    ItemBody* body() const;
    BlindPopupMenuMouseListener* titlePopup() const;

private:
    TodoItem& _item;
    CommandHost& _host;
    QPointer<HtmlTitleButton> _plinth;
    QPointer<ItemBody> _blind;
    QPointer<BlindPopupMenuMouseListener> _blindPopupMenu;
};
