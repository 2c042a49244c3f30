#include "GuiTaskQueue.h"

#include <QCoreApplication>
#include <QThread>

GuiTaskQueue& GuiTaskQueue::application() {
    static GuiTaskQueue* queue = [] {
        auto* q = new GuiTaskQueue();
        if (auto* app = QCoreApplication::instance())
            q->moveToThread(app->thread());
        return q;
    }();
    return *queue;
}

namespace {
// Made on the GUI thread as the application starts, never lazily by the first worker that
// reports a failure: a queue made on a worker is handed to the GUI thread only through Qt's own
// locking, which thread checkers cannot see.
void makeApplicationQueue() { GuiTaskQueue::application(); }
} // namespace
Q_COREAPP_STARTUP_FUNCTION(makeApplicationQueue)

void GuiTaskQueue::post(std::function<void()> task) {
    {
        std::lock_guard lock(_mutex);
        _tasks.push_back(std::move(task));
    }
    QMetaObject::invokeMethod(this, "runOne", Qt::QueuedConnection);
}

void GuiTaskQueue::runOne() {
    std::function<void()> task;
    {
        std::lock_guard lock(_mutex);
        if (_tasks.empty())
            return;
        task = std::move(_tasks.front());
        _tasks.pop_front();
    }
    task();
}
