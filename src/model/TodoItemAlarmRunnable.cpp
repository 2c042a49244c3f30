#include "TodoItemAlarmRunnable.h"

#include "ModelHost.h"
#include "TodoItem.h"

#include <algorithm>

TodoItemAlarmRunnable::TodoItemAlarmRunnable(ModelHost& host, std::weak_ptr<TodoItem> item, qint64 targetTime,
                                             QString name, std::chrono::milliseconds checkInterval)
    : StoppableRunnable(std::move(name)), _host(host), _item(std::move(item)), _targetTime(targetTime),
      _checkInterval(checkInterval) {}

void TodoItemAlarmRunnable::run() {
    bool due = false;
    while (!isStopped()) {
        const qint64 now = _host.now();
        if (now >= _targetTime) {
            due = true;
            break;
        }
        // Until the alarm time on the wall clock, which follows a clock change or a resume from
        // suspend; the clock is read again on every wake-up, so an early one only waits on.
        const qint64 wait = std::min<qint64>(_targetTime - now, _checkInterval.count());
        if (pauseUntil(std::chrono::system_clock::now() + std::chrono::milliseconds(wait)))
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
