#pragma once
// One entry of the to-do list: summary, body text, alarm time, completed flag and creation
// time (the values stored in the data file), the item's widgets (through TodoItemView) and,
// once its alarm is scheduled, its alarm thread.
//
// Alarm states are derived: none (alarm 0), fired (the fired strip is shown and the alarm is
// not 0), pending (any other alarm). Whether the strip is shown is recomputed only by
// refreshAlarmStatus, so an alarm time passing unobserved does not make the item fired; the
// alarm thread's firing does.
//
// Operations run on the GUI thread; the getters may be called from any thread (the autosave
// and alarm-sound threads read the item). The item's own lock guards its fields and its alarm
// thread; it is never held while calling out (host, model, view), only while moving the
// counts of the list that holds the item (whose lock is taken last).
#include "StatsTally.h"
#include "jtrellin/model/TrellinItem.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <mutex>
#include <optional>

class ModelHost;
class TodoItemAlarmRunnable;
class TodoItemView;

class TodoItem : public TrellinItem, public std::enable_shared_from_this<TodoItem> {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // The values that reach the data file.
    struct Fields {
        std::optional<QString> summary;
        std::optional<QString> text; // lines separated by LF
        qint64 alarm = 0;            // ms since 1970; 0 = no alarm
        bool completed = false;
        qint64 start = 0; // creation time, ms since 1970
        bool operator==(const Fields&) const = default;
    };

    static constexpr int DEFAULT_PLINTH_HEIGHT = 30;
    static inline const QString ALARM_THREAD_PREFIX = QStringLiteral("Alarm Runnable: ");
    // Snooze seconds when neither the snooze list nor the settings give a usable delay.
    static constexpr int FALLBACK_SNOOZE_DELAY = 900;

    // A new item created now, with its widgets. Starts no alarm thread: a caller that gives
    // it an alarm calls scheduleAlarm().
    static std::shared_ptr<TodoItem> create(ModelHost& host, std::optional<QString> summary,
                                            std::optional<QString> text, qint64 alarm, bool completed);
    static std::shared_ptr<TodoItem> create(ModelHost& host, const QString& summary);
    static std::shared_ptr<TodoItem> create(ModelHost& host);
    // An item read from the data file: a creation time of 0 becomes now, then the widgets are
    // built. Starts no alarm thread (the boot pause schedules the stored alarms).
    static std::shared_ptr<TodoItem> restore(ModelHost& host, Fields stored);

    TodoItem(Passkey, ModelHost& host, Fields fields);
    ~TodoItem() override;
    TodoItem(const TodoItem&) = delete;
    TodoItem& operator=(const TodoItem&) = delete;

    std::optional<QString> getSummary() const;
    std::optional<QString> getText() const;
    qint64 getAlarm() const;
    qint64 getStart() const;
    bool isComplete() const;
    // The fired state: the strip is shown and the alarm is not 0.
    bool isAlarmTriggered() const;
    // All stored values at one moment.
    Fields storedFields() const;
    // The snooze delay (seconds) the settings held when the item was made; the item's snooze
    // list starts with it.
    int getSnoozeDelay() const { return _snoozeDelay; }
    // The alarm thread the item holds (pending, or fired and not yet attended), if any.
    std::shared_ptr<TodoItemAlarmRunnable> getAlarmRunnable() const;
    TodoItemView* getView() const { return _view.get(); }

    // Stores the summary, updates the title, marks the model modified. The status bar is not
    // refreshed and a running alarm thread keeps its name.
    void setSummary(const QString& summary);
    // The view's whole text replaces the item's text; the model is marked modified.
    void textChanged(const QString& text);
    // Same value: nothing at all. Otherwise: cancel path, store, refresh, mark modified,
    // schedule.
    void setAlarm(qint64 time);
    // The cancel path. Only when an alarm thread is held: stop and drop it, clear the alarm
    // and tell the host. The display is left to the caller.
    void cancelAlarm();
    // Stops and drops the held alarm thread, if any.
    void stopAlarmRunnable();
    // Starts an alarm thread for the current alarm (none for 0), stopping one it replaces.
    void scheduleAlarm();
    // The alarm becomes now plus the delay selected in the snooze list.
    void snooze();
    // Inverts the completed flag; a fired alarm is cancelled.
    void toggleCompletedStatus();
    // Recomputes the fired state, shows it and refreshes the status bar.
    void refreshAlarmStatus();
    // The alarm has fired: show the fired state and the item.
    void alarmTrigger();
    // The task an alarm thread queues on the GUI thread. It is dropped when that thread no
    // longer belongs to the item (cancelled, snoozed, replaced) or the item left the list.
    void runFiringTask(const TodoItemAlarmRunnable& runnable);

    // For the list that holds the item: the item counts in that list's tally (once more each
    // time it is listed) until it is unlisted as often, and keeps it up to date as it changes.
    // An item is counted by one list at a time: listing it in another throws
    // std::logic_error. unlistFrom returns how often the item is still listed there.
    void listIn(StatsTally& tally);
    int unlistFrom(StatsTally& tally);

    // The title text (HTML) for the given fired flag; completed wins over fired.
    QString getPlinthTitle(bool fired) const;
    void focusEditor();

    // TrellinItem
    QWidget* getPlinth() override;
    QWidget* getDragInitiator() override;
    int getDefaultPlinthHeight() const override { return DEFAULT_PLINTH_HEIGHT; }
    QWidget* getBlind() override;
    bool hasBlind() const override;
    // The title text never in its fired form (the print selection shows items by it).
    QString toString() const override;

private:
    void buildView();
    void updatePlinthTitle();
    void markModified();
    // Under _mutex: what the item adds to its list's counts now, and the tally's move after
    // a change of the values counted (before: the share before the change).
    StatsTally::Share share() const;
    void recount(const StatsTally::Share& before);

    ModelHost& _host;
    const int _snoozeDelay;

    mutable std::mutex _mutex; // guards everything below
    std::optional<QString> _summary;
    std::optional<QString> _text;
    qint64 _alarm;
    bool _completed;
    qint64 _start;
    bool _alarmStripShown = false;
    std::shared_ptr<TodoItemAlarmRunnable> _alarmRunnable;
    StatsTally* _tally = nullptr; // the counts of the list holding the item
    int _listings = 0;            // how often that list holds it

    // Set once while the item is made, used on the GUI thread only.
    std::unique_ptr<TodoItemView> _view;
};
