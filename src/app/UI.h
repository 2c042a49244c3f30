#pragma once
// The main window and the hub the rest of the program reaches: it owns the text resource,
// the settings, the single-instance lock and the worker runnables, runs the start-up
// sequence and the orderly shut-down.
#include "actions/CommandHost.h"
#include "jtrellin/event/TrellinChangeListener.h"
#include "jtrellin/event/TrellinItemMovedListener.h"
#include "model/FrameBounds.h"
#include "model/ModelHost.h"
#include "utils/core/Nls.h"

#include <QMainWindow>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class AddTodoAction;
class AppMutex;
class AutoSaveRunnable;
class DateTimeChooser;
class DesktopLauncher;
class FileChooser;
class GuiTaskQueue;
class ImpExpFactory;
class JTrellin;
class NotificationService;
class QLabel;
class QMenu;
class QToolBar;
class BootPauseRunnable;
class Options;
class Prompts;
class PcmOutput;
class SoundAlertRunnable;
class StoppableRunnable;
class Tray;
class TrayAlertRunnable;
class TodoModel;
enum class TrayKind;

class UI : public QMainWindow,
           public ModelHost,
           public CommandHost,
           public TrellinChangeListener,
           public TrellinItemMovedListener {
    Q_OBJECT
public:
    // What start-up and shut-down call out to; the program uses the real ones, tests fakes.
    struct Services {
        Prompts* prompts = nullptr;
        std::chrono::milliseconds bootPauseDelay{3000};
        std::function<void(int status)> exit;                      // the orderly process exit
        std::function<void(std::function<void()> hook)> registerHook; // the process shutdown hook
        std::function<void(const std::shared_ptr<StoppableRunnable>&)> startThread;
        std::chrono::milliseconds autosaveInterval{5000};
        DesktopLauncher* launcher = nullptr;
        DateTimeChooser* picker = nullptr;
        // Whether a system tray host is there right now (asked each time).
        std::function<bool()> trayAvailable;
        // Shows a tray notification (the real tray icon's when empty).
        std::function<void(const QString& title, const QString& message)> trayNotifier;
        // The kind of tray Qt puts the icon in (Qt's own choice when empty).
        std::function<TrayKind()> trayKind;
        // The desktop's notification service for an icon on D-Bus (the session bus's when empty).
        std::function<std::unique_ptr<NotificationService>()> notificationService;
        std::chrono::milliseconds trayAlertDelay{150000};
        // The alarm sound's playback device (ALSA's default device when it gives nothing).
        std::function<std::unique_ptr<PcmOutput>()> soundOutput;
        // The file chooser of Import and Export (Qt's file dialog when none is given).
        FileChooser* fileChooser = nullptr;
    };

    // The program's services: real boxes, the real exit and hook, real threads.
    static Services defaultServices(Prompts* prompts);

    // The one main window of the process, made on first use with the default services.
    static UI& getInstance();

    explicit UI(Services services);
    ~UI() override;

    // The start-up sequence; returns once the boot pause has been started (or, in tests,
    // after an exit was requested).
    void init();
    // The orderly shut-down steps, run once by the shutdown hook (on its own thread).
    void shuttingDown();

    // What the to-do list and its items call (ModelHost).
    QString nls(const QString& key) const override;
    Options& options() const override;
    TodoModel* model() const override { return getModel(); }
    void updateStatusbar() override;
    void showItem(const std::shared_ptr<TodoItem>& item) override;
    void showTrayAlarmMessage(const QString& title, const QString& message) override;
    void alarmCancelling() override;
    void postToGui(std::function<void()> task) override;
    qint64 now() const override;
    void startThread(const std::shared_ptr<StoppableRunnable>& runnable) override;

    std::unique_ptr<TodoItemView> createItemView(TodoItem& item) override;

    // What the commands call (CommandHost).
    const Nls& getNls() const override { return _nls; }
    Options* getOptions() const override { return _options.load(); }
    // The to-do list; nullptr until it has loaded.
    TodoModel* getModel() const override { return _model.load(); }
    QWidget* mainWindow() override { return this; }
    Prompts& prompts() override { return *_services.prompts; }
    DateTimeChooser& picker() override { return *_services.picker; }
    DesktopLauncher& launcher() override { return *_services.launcher; }
    void showFrame() override;
    // Qt's own menu over the bars would let the tool bar be hidden with no way to name it.
    QMenu* createPopupMenu() override { return nullptr; }
    void exitProgram(int status) override { _services.exit(status); }
    qint64 currentTime() const override { return now(); }

    // The list's change listener: the counts in the status bar follow every change.
    void stateChanged(const TrellinChangeEvent& event) override;
    // The list announces a drop; the list itself never reorders the model.
    void trellinItemMoved(const TrellinItemMovedEvent& event) override;

    // Hides the window to the tray; without a tray host it is minimised instead, so the
    // program never becomes unreachable.
    void closeToTray() override;
    // A one-off notification at the tray icon (nothing without a tray icon).
    void showTrayBasicMessage(const QString& title, const QString& message);
    // Stops the repeating alarm notification, if one runs.
    void stopTrayAlarmAlert();
    Tray* getTray() const { return _tray.get(); }
    std::shared_ptr<TrayAlertRunnable> getTrayAlertRunnable();
    std::shared_ptr<SoundAlertRunnable> getAlarmSoundRunnable() const { return _alarmSoundRunnable.load(); }
    // Whether some item is in the fired state (any thread): the count of the last recount on
    // the GUI thread, which every change of a fired state makes (status bar, cancel path).
    bool anyItemFired() const;

    // The window's parts, for the tray and for tests.
    JTrellin* getTrellin() const { return _trellin; }
    QMenu* getTrellinPopup() const { return _trellinPopup; }
    QToolBar* getToolbar() const { return _toolbar; }
    QLabel* getStatusbarText() const { return _statusbarText; }
    QAction* getAddTodoAction() const;
    QAction* getPrintTodoAction() const { return _printTodoAction; }

    void updateTitle();
    // Moves r inside the free area of the screen it lies on (else of the window's screen). A
    // size larger than that area is cut to it; bounds that fit come back unchanged.
    FrameBounds checkBounds(FrameBounds r) const;

    // Whether an exit was requested during init (only observable when the exit returns: tests).
    bool exitRequested() const { return _exitRequested; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Window construction, in this order (start-up step 12).
    void createActions();
    void createMenubar();
    void createToolbar();
    void createTrellin(TodoModel* model);
    void createStatusbar();

    // Window listeners.
    void savePosition();
    void windowHidden();
    void windowStateChanged();
    bool trayAvailable() const;

    void requestExit(int status);
    void applyStoredBounds();
    void publishWindowState();
    void scheduleStoredAlarms();
    // Keeps the count of fired items for the sound thread and wakes it when some item rings.
    void publishFiredCount(int fired);

    Services _services;
    Nls _nls;

    // Set once during start-up; read by the shutdown hook, which may run on another thread
    // at any moment, hence atomic.
    std::unique_ptr<AppMutex> _appMutexOwner;
    std::atomic<AppMutex*> _appMutex{nullptr};
    std::unique_ptr<Options> _optionsOwner;
    std::atomic<Options*> _options{nullptr};
    std::atomic<std::shared_ptr<BootPauseRunnable>> _bootPauseRunnable;
    // Held only once it has loaded, so a failed load is never saved over the data file.
    std::unique_ptr<TodoModel> _modelOwner;
    std::atomic<TodoModel*> _model{nullptr};
    std::atomic<std::shared_ptr<AutoSaveRunnable>> _autosaveRunnable;
    std::atomic<std::shared_ptr<SoundAlertRunnable>> _alarmSoundRunnable;
    std::unique_ptr<Tray> _tray;
    std::mutex _trayMutex; // guards the replacement of the repeating alarm notification
    std::shared_ptr<TrayAlertRunnable> _trayAlertRunnable;
    GuiTaskQueue* _guiTasks; // tasks queued for the GUI thread die with the window
    std::shared_ptr<ImpExpFactory> _impExpFactory; // the import and export formats

    AddTodoAction* _addTodoAction = nullptr;
    QAction* _printTodoAction = nullptr;
    QToolBar* _toolbar = nullptr;
    JTrellin* _trellin = nullptr;
    QMenu* _trellinPopup = nullptr;
    QWidget* _statusbar = nullptr;
    QLabel* _statusbarText = nullptr;
    bool _windowBuilt = false;
    bool _trellinDoubleClicked = false;

    std::atomic<int> _firedCount{0};
    std::atomic<bool> _visible{false};
    std::atomic<bool> _shutDownDone{false};
    bool _exitRequested = false;
};
