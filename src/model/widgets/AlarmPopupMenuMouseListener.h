#pragma once
// The pop-up menu of an item's alarm line: Set Alarm (the tool bar's command) and Cancel.
// Made the first time it opens.
#include "PopupMenuMouseListener.h"

#include <memory>

class CancelAlarmAction;
class CommandHost;
class QAction;
class QMenu;
class TodoItem;

class AlarmPopupMenuMouseListener : public PopupMenuMouseListener {
    Q_OBJECT
public:
    AlarmPopupMenuMouseListener(QWidget* alarmLabel, std::weak_ptr<TodoItem> item, CommandHost& host,
                                QAction* setAlarmAction);

    // Cancel is offered while the item has an alarm; Set Alarm keeps what the last refresh gave it.
    QMenu* prepareMenu() override;
    QMenu* menu() const { return _alarmPopupMenu; }
    CancelAlarmAction* cancelAlarmAction() const { return _cancelAlarm; }

private:
    std::weak_ptr<TodoItem> _item;
    CommandHost& _host;
    QAction* _setAlarmAction;
    QMenu* _alarmPopupMenu = nullptr;
    CancelAlarmAction* _cancelAlarm = nullptr;
};
