#pragma once
// The thread that waits for one alarm of one item: it compares the clock with the alarm time
// it was made with, and when that time has come it queues the firing on the GUI thread and
// ends. It touches nothing of the item itself.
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
    static constexpr int CHECK_INTERVAL = 100; // ms between two looks at the clock

    TodoItemAlarmRunnable(ModelHost& host, std::weak_ptr<TodoItem> item, qint64 targetTime, QString name,
                          std::chrono::milliseconds checkInterval = std::chrono::milliseconds(CHECK_INTERVAL));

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
