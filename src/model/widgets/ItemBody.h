#pragma once
// The body of a to-do item, the part the folding list folds open and shut: the text area and,
// below it, the tool bar (Set Alarm, the alarm line, Completed, Delete) above the fired-alarm
// strip (SNOOZE, the snooze list, Cancel).
//
// The body is one lasting widget from the start, but it is filled in only when first needed
// (unfolded, fired, or its text is to take the focus): the list never shows a folded body, and
// a full body costs a thousand times what the title does. Filling it in shows the item's state
// as it stands and changes nothing of the item.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class AlarmPopupMenuMouseListener;
class AlarmStatusLabel;
class BodyTextArea;
class CancelAlarmAction;
class CommandHost;
class DeleteTodoAction;
class QComboBox;
class QLabel;
class SetAlarmAction;
class SnoozeAction;
class SnoozeDelayModel;
class TextAreaPopupMouseListener;
class ToggleCompleteAction;
class TodoItem;

class ItemBody : public QWidget {
    Q_OBJECT
public:
    // completedWhenMade: the item's state when it was made, which the Completed button shows
    // until it is used.
    ItemBody(std::weak_ptr<TodoItem> item, CommandHost& host, bool completedWhenMade);
    ~ItemBody() override;

    bool isBuilt() const { return _built; }
    // Fills the body in, once (nothing when the item is gone).
    void ensureBuilt();
    // The alarm line, the strip and Set Alarm's enabled state from the item's state. Only once
    // filled in.
    void showAlarmState(const TodoItem& item);
    // The selected entry of the snooze list; the body must be filled in.
    std::optional<int> selectedSnoozeDelay() const;
    // Fills the body in and gives the text area the focus, at once when it is on the screen,
    // else as soon as it is (after the unfolding that shows it).
    void focusEditor();

    // The alarm line's text as the item gives it ("<html><p><strike>...").
    const QString& alarmStatusHtml() const { return _alarmStatusHtml; }

    // The parts, for the tests; nullptr until filled in.
    BodyTextArea* editor() const { return _editor; }
    QWidget* toolBar() const { return _toolBar; }
    AlarmStatusLabel* alarmStatus() const { return _alarmStatus; }
    QWidget* alarmPanel() const { return _alarmPanel; }
    QComboBox* snoozeDelay() const { return _snoozeDelay; }
    SetAlarmAction* setAlarmAction() const { return _setAlarmAction; }
    ToggleCompleteAction* toggleCompleteAction() const { return _toggleCompleteAction; }
    DeleteTodoAction* deleteTodoAction() const { return _deleteTodoAction; }
    SnoozeAction* snoozeAction() const { return _snoozeAction; }
    CancelAlarmAction* cancelAlarmAction() const { return _cancelAlarmAction; }
    AlarmPopupMenuMouseListener* alarmPopup() const { return _alarmPopup; }
    TextAreaPopupMouseListener* textPopup() const { return _textPopup; }

    // As tall as its content at its width (the text wraps), the folding list's measure.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const std::shared_ptr<TodoItem>& item);
    QWidget* buildAlarmPanel(const std::shared_ptr<TodoItem>& item);
    QWidget* buildToolBar(const std::shared_ptr<TodoItem>& item);
    void chainFocusBehindBody();
    void focusWhenShown();

    std::weak_ptr<TodoItem> _item;
    CommandHost& _host;
    bool _completedWhenMade;
    bool _built = false;
    bool _focusWhenShown = false;
    QString _alarmStatusHtml;

    BodyTextArea* _editor = nullptr;
    QWidget* _toolBar = nullptr;
    AlarmStatusLabel* _alarmStatus = nullptr;
    QWidget* _alarmPanel = nullptr;
    QComboBox* _snoozeDelay = nullptr;
    SnoozeDelayModel* _snoozeModel = nullptr;
    SetAlarmAction* _setAlarmAction = nullptr;
    ToggleCompleteAction* _toggleCompleteAction = nullptr;
    DeleteTodoAction* _deleteTodoAction = nullptr;
    SnoozeAction* _snoozeAction = nullptr;
    CancelAlarmAction* _cancelAlarmAction = nullptr;
    AlarmPopupMenuMouseListener* _alarmPopup = nullptr;
    TextAreaPopupMouseListener* _textPopup = nullptr;
};
