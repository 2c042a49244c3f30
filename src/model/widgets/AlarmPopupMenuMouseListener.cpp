/*
 * Builds the alarm line's menu on first use, with the shared Set Alarm action and a Cancel action
 * bound to the item, then enables Cancel again on each opening.
 */
#include "AlarmPopupMenuMouseListener.h"

#include "actions/CancelAlarmAction.h"
#include "model/TodoItem.h"

#include <QMenu>

AlarmPopupMenuMouseListener::AlarmPopupMenuMouseListener(QWidget* alarmLabel, std::weak_ptr<TodoItem> item,
                                                         CommandHost& host, QAction* setAlarmAction)
    : PopupMenuMouseListener(alarmLabel), _item(std::move(item)), _host(host), _setAlarmAction(setAlarmAction) {}

QMenu* AlarmPopupMenuMouseListener::prepareMenu() {
    const std::shared_ptr<TodoItem> item = _item.lock();
    // Once the item is gone, no menu opens.
    if (!item)
        return nullptr;
    if (!_alarmPopupMenu) {
        _alarmPopupMenu = new QMenu(target());
        _alarmPopupMenu->addAction(_setAlarmAction);
        _alarmPopupMenu->addSeparator();
        _cancelAlarm = new CancelAlarmAction(item, _host, _alarmPopupMenu);
        _alarmPopupMenu->addAction(_cancelAlarm);
    }
    // An alarm value of 0 disables Cancel.
    _cancelAlarm->setEnabled(item->getAlarm() != 0);
    return _alarmPopupMenu;
}
