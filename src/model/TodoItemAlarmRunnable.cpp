#include "TodoItemAlarmRunnable.h"

#include "ModelHost.h"
#include "TodoItem.h"

TodoItemAlarmRunnable::TodoItemAlarmRunnable(ModelHost& host, std::weak_ptr<TodoItem> item, qint64 targetTime,
                                             QString name, std::chrono::milliseconds checkInterval)
    : StoppableRunnable(std::move(name)), _host(host), _item(std::move(item)), _targetTime(targetTime),
      _checkInterval(checkInterval) {}

void TodoItemAlarmRunnable::run() {
    bool due = false;
    while (!isStopped()) {
        if (_host.now() >= _targetTime) {
            due = true;
            break;
        }
        if (pause(_checkInterval))
            break;
    }
    if (!due)
        return;
    _fired = true;
    // The task keeps this runnable alive, so the item can tell whether it still holds it; it
    // never keeps the item alive.
    _host.postToGui([item = _item, self = shared_from_this()] {
        if (auto alive = item.lock())
            alive->runFiringTask(*self);
    });
}
