#pragma once
// What the to-do list and its items need from the program around them (the main window):
// texts, settings, the list itself, the status bar, showing an item, the alarm notification
// in the tray, the news that an alarm was cancelled, the GUI thread and the clock. The main
// window implements it; tests fake it.
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>

class Options;
class StoppableRunnable;
class TodoItem;
class TodoItemView;
class TodoModel;

class ModelHost {
public:
    virtual ~ModelHost() = default;

    // The text of a key of the program's text resource; throws MissingResourceFailure.
    virtual QString nls(const QString& key) const = 0;
    virtual Options& options() const = 0;
    // The to-do list; nullptr while it is being loaded.
    virtual TodoModel* model() const = 0;
    // Recounts the status bar; does nothing while there is no status bar.
    virtual void updateStatusbar() = 0;
    // Unfolds the item in the list and scrolls it into view.
    virtual void showItem(const std::shared_ptr<TodoItem>& item) = 0;
    // Starts the repeating alarm notification in the tray.
    virtual void showTrayAlarmMessage(const QString& title, const QString& message) = 0;
    // An item's alarm thread was cancelled: stop the sound when nothing rings any more, and
    // the repeating tray notification.
    virtual void alarmCancelling() = 0;
    // Runs the task on the GUI thread later. Callable from any thread.
    virtual void postToGui(std::function<void()> task) = 0;
    // Wall-clock time, ms since 1970 UTC. Callable from any thread.
    virtual qint64 now() const = 0;

    // The widgets of an item (see TodoItemView), or nullptr for an item without widgets.
    // Called on the GUI thread, once per item, when its data are complete.
    virtual std::unique_ptr<TodoItemView> createItemView(TodoItem& item);
    // Starts a worker thread named after the runnable. Callable from any thread.
    virtual void startThread(const std::shared_ptr<StoppableRunnable>& runnable);
    // The longest single wait of an alarm thread: it sleeps until its alarm time but reads the
    // clock again at least this often. A host with a clock of its own either wakes the alarm
    // threads when it moves the clock or keeps this short.
    virtual std::chrono::milliseconds alarmCheckInterval() const;
};
