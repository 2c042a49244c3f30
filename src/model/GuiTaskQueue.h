#pragma once
// Hands tasks from any thread to the GUI thread. The task itself passes under our own lock
// and Qt only carries a wake-up, so the hand-over is visible to ThreadSanitizer (Qt's event
// queue is not instrumented); tasks still queued when the queue goes are dropped with it.
#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

class GuiTaskQueue : public QObject {
    Q_OBJECT
public:
    explicit GuiTaskQueue(QObject* parent = nullptr) : QObject(parent) {}

    // A queue living on the application's GUI thread, for code without an owner of its own.
    static GuiTaskQueue& application();

    // Runs the task on the queue's thread later. Callable from any thread.
    void post(std::function<void()> task);

private:
    // Runs the oldest task: one per wake-up, so a task that fails loses no other.
    Q_INVOKABLE void runOne();

    std::mutex _mutex;
    std::deque<std::function<void()>> _tasks;
};
