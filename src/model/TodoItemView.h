#pragma once
// The widgets that show one to-do item in the folding list: the title button (plinth) and
// the body (blind) with the text, the tool bar and the fired-alarm strip. The item drives
// them; they call back into the item (TodoItem::textChanged, setAlarm, snooze ...) for every
// change the user makes.
//
// What an implementation must keep to:
// - It is made by ModelHost::createItemView on the GUI thread, once per item, after the
//   item's data are complete (the item is already shared, so weak_from_this() works). It fills
//   its widgets from the item first and connects its change signals only afterwards, so that
//   building an item never marks the model modified.
// - Text: on every change it hands its whole plain text to TodoItem::textChanged, with CR
//   characters kept and paragraph separators given as LF (Qt's text widgets turn CR LF into
//   one block and U+2029 into a paragraph break, which would change the stored text).
// - Its snooze list is preset from TodoItem::getSnoozeDelay().
// - It may be destroyed on any thread: release widgets with deleteLater(), never delete.
#include <optional>

class QWidget;

class TodoItemView {
public:
    virtual ~TodoItemView() = default;

    // The title button; also the drag handle.
    virtual QWidget* plinth() = 0;
    // The body, made when first asked for.
    virtual QWidget* blind() = 0;
    // Whether the body has been made.
    virtual bool hasBlind() const { return true; }
    // Shows the item's alarm state: alarm label, fired strip (TodoItem::isAlarmTriggered),
    // Set Alarm enabled unless completed, title text and clock icons.
    virtual void refreshAlarmStatus() = 0;
    // Title text and clock icons only (after a rename or a completion toggle).
    virtual void updatePlinthTitle() = 0;
    // The seconds of the snooze list's selected entry; none when no entry is selected.
    virtual std::optional<int> selectedSnoozeDelay() const = 0;
    virtual void focusEditor() = 0;
};
