#pragma once
// The widgets of one to-do item: its title button (the list's plinth and drag handle) with the
// title pop-up menu, and its body (the blind, see ItemBody), made and filled in when first
// needed.
// Every state they show is read from the item; building them changes nothing of the item.
#include "PrintActionFactory.h"
#include "model/TodoItemView.h"

#include <QPointer>
#include <QString>
#include <optional>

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
    bool hasBlind() const override;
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
    // The body, made (not filled in) when first asked for.
    ItemBody* body() const;
    BlindPopupMenuMouseListener* titlePopup() const;

private:
    TodoItem& _item;
    CommandHost& _host;
    // The item's state when its widgets were made: the Completed button and menu entry show it
    // until they are used, also in a body made later.
    const bool _completedWhenMade;
    QPointer<HtmlTitleButton> _plinth;
    mutable QPointer<ItemBody> _blind;
    QPointer<BlindPopupMenuMouseListener> _blindPopupMenu;
    // What the title shows, as last set.
    struct TitleState {
        std::optional<QString> summary;
        bool fired = false;
        bool completed = false;
        bool alarmSet = false;
        bool operator==(const TitleState&) const = default;
    };
    std::optional<TitleState> _titleState;
};
