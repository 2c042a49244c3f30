#pragma once
// A recording host for the to-do list and its items: a settable clock, a GUI queue the test
// runs by hand, every hub call logged in order, and the threads it starts kept so the test
// can stop them and wait for them.
#include "model/ModelHost.h"
#include "model/Options.h"
#include "model/StoppableRunnable.h"
#include "model/ThreadGroup.h"
#include "model/TodoItem.h"
#include "model/TodoItemView.h"
#include "utils/core/Failure.h"

#include "TestSupport.h"

#include <QMap>
#include <QStringList>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

class FakeModelHost : public ModelHost {
public:
    static constexpr qint64 START_TIME = 1'733'011'200'000; // 2024-12-01 00:00 UTC

    FakeModelHost() : _options(QSize(1024, 768)) { texts["alarm-tray-title"] = "Alarm"; }
    ~FakeModelHost() override { stopThreads(); }

    QString nls(const QString& key) const override {
        if (!texts.contains(key))
            throw MissingResourceFailure(key);
        return texts.value(key);
    }
    Options& options() const override { return _options; }
    TodoModel* model() const override { return modelPointer; }
    void updateStatusbar() override { record("status"); }
    void showItem(const std::shared_ptr<TodoItem>& item) override {
        record("show " + item->getSummary().value_or(""));
    }
    void showTrayAlarmMessage(const QString& title, const QString& message) override {
        record("tray " + title + "|" + message);
    }
    void alarmCancelling() override {
        record("cancelling");
        if (onCancelling)
            onCancelling();
    }
    void postToGui(std::function<void()> task) override {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(task));
    }
    qint64 now() const override { return clock; }
    std::unique_ptr<TodoItemView> createItemView(TodoItem& item) override {
        return viewFactory ? viewFactory(item) : nullptr;
    }
    void startThread(const std::shared_ptr<StoppableRunnable>& runnable) override {
        {
            std::lock_guard lock(_mutex);
            _threads.push_back(runnable);
        }
        ThreadGroup::start(runnable);
    }
    std::chrono::milliseconds alarmCheckInterval() const override { return std::chrono::milliseconds(5); }

    // Sets the clock and wakes every thread started here, as a clock change wakes the real
    // threads' waits on the wall clock.
    void moveClock(qint64 to) {
        clock = to;
        for (const auto& t : threads())
            t->wake();
    }

    // Runs what is queued for the GUI thread on the calling thread; returns how many ran.
    int runQueued() {
        int ran = 0;
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(_mutex);
                if (_queue.empty())
                    return ran;
                task = std::move(_queue.front());
                _queue.pop_front();
            }
            task();
            ++ran;
        }
    }
    std::size_t queued() const {
        std::lock_guard lock(_mutex);
        return _queue.size();
    }
    // Waits until a task was queued, then runs the queue.
    bool runWhenQueued() {
        if (!testsupport::waitUntil([this] { return queued() > 0; }))
            return false;
        runQueued();
        return true;
    }

    std::vector<std::shared_ptr<StoppableRunnable>> threads() const {
        std::lock_guard lock(_mutex);
        return _threads;
    }
    void stopThreads() {
        for (const auto& t : threads()) {
            t->stopThread();
            testsupport::waitUntil([&t] { return t->hasEnded(); });
        }
    }

    QStringList events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }
    // The events other than status bar refreshes.
    QStringList calls() const {
        QStringList out;
        for (const QString& e : events())
            if (e != "status")
                out << e;
        return out;
    }
    int count(const QString& event) const { return int(events().count(event)); }
    void clearEvents() {
        std::lock_guard lock(_mutex);
        _events.clear();
    }

    std::atomic<qint64> clock{START_TIME};
    QMap<QString, QString> texts;
    TodoModel* modelPointer = nullptr;
    std::function<std::unique_ptr<TodoItemView>(TodoItem&)> viewFactory;
    std::function<void()> onCancelling;

private:
    void record(const QString& event) {
        std::lock_guard lock(_mutex);
        _events << event;
    }

    mutable Options _options;
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _queue;
    std::vector<std::shared_ptr<StoppableRunnable>> _threads;
    QStringList _events;
};

// A view without widgets that records what the item asks of it.
class FakeItemView : public TodoItemView {
public:
    QWidget* plinth() override { return nullptr; }
    QWidget* blind() override { return nullptr; }
    void refreshAlarmStatus() override { ++refreshes; }
    void updatePlinthTitle() override { ++titleUpdates; }
    std::optional<int> selectedSnoozeDelay() const override { return selectedSnooze; }
    void focusEditor() override {}

    int refreshes = 0;
    int titleUpdates = 0;
    std::optional<int> selectedSnooze;
};
