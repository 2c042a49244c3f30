#pragma once
// The thread that waits for one alarm of one item: it sleeps until the alarm time it was made
// with, on the wall clock, and then queues the firing on the GUI thread and ends. It touches
// nothing of the item itself. A stop (the alarm cancelled or replaced, shut-down) ends the
// wait at once.
#include "StoppableRunnable.h"

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <memory>

class ModelHost;
class TodoItem;

class TodoItemAlarmRunnable : public StoppableRunnable,
                              public std::enable_shared_from_this<TodoItemAlarmRunnable> {
public:
    // The longest single wait: the clock is read again at least this often (ms), so a clock
    // change that a wait did not follow is noticed within it.
    static constexpr int LONGEST_WAIT = 60000;

    // checkInterval: the longest single wait (LONGEST_WAIT unless a test wants less).
    TodoItemAlarmRunnable(ModelHost& host, std::weak_ptr<TodoItem> item, qint64 targetTime, QString name,
                          std::chrono::milliseconds checkInterval = std::chrono::milliseconds(LONGEST_WAIT));

    void run() override;

    qint64 getTargetTime() const { return _targetTime; }
    // Whether the firing was queued.
    bool hasFired() const { return _fired; }

private:
    ModelHost& _host;
    const std::weak_ptr<TodoItem> _item;
    const qint64 _targetTime;
    const std::chrono::milliseconds _checkInterval;
    std::atomic<bool> _fired{false};
};
