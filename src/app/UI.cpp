#include "UI.h"

#include "AppMutex.h"
#include "BootPauseRunnable.h"
#include "Prompts.h"
#include "QtPrompts.h"
#include "SoundAlertRunnable.h"
#include "Tray.h"
#include "TrayAlertRunnable.h"
#include "actions/PrintTodoAction.h"
#include "model/AutoSaveRunnable.h"
#include "model/Constants.h"
#include "model/ExceptionHandler.h"
#include "model/GuiTaskQueue.h"
#include "model/Options.h"
#include "model/ProcessExit.h"
#include "model/ThreadGroup.h"
#include "model/TodoItem.h"
#include "model/TodoItemView.h"
#include "model/widgets/TodoItemWidgets.h"
#include "model/TodoModel.h"
#include "jcalvex/DateTimeChooser.h"
#include "utils/DesktopLauncher.h"
#include "utils/ScreenBounds.h"
#include "utils/core/Failure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QIcon>
#include <QScreen>
#include <QStyleFactory>
#include <algorithm>

namespace {
const QString WINDOW_ICON = QStringLiteral(":/resources/small_icon_16.gif");
const QString THEME = QStringLiteral("Fusion");
} // namespace

UI::Services UI::defaultServices(Prompts* prompts) {
    Services s;
    s.prompts = prompts;
    s.bootPauseDelay = std::chrono::milliseconds(Constants::BOOT_PAUSE_DELAY);
    s.exit = [](int status) { ProcessExit::exit(status); };
    s.registerHook = [](std::function<void()> hook) { ProcessExit::registerHook(std::move(hook)); };
    s.startThread = [](const std::shared_ptr<StoppableRunnable>& r) { ThreadGroup::start(r); };
    s.autosaveInterval = std::chrono::milliseconds(Constants::AUTOSAVE_TIMER_INTERVAL);
    s.trayAlertDelay = std::chrono::milliseconds(Constants::ALARM_TRAY_POPUP_PAUSE_DELAY);
    s.launcher = new QtDesktopLauncher();
    s.picker = &JCalvexChooser::instance();
    return s;
}

UI& UI::getInstance() {
    // Never destroyed: the process ends through ProcessExit, without static destructors.
    static UI* instance = new UI(defaultServices(new QtPrompts()));
    return *instance;
}

UI::UI(Services services) : _services(std::move(services)), _guiTasks(new GuiTaskQueue(this)) {}

UI::~UI() = default;

void UI::requestExit(int status) {
    _exitRequested = true;
    _services.exit(status);
}

void UI::init() {
    // 1. The text resource; every later text comes from it.
    _nls = Nls::load(QStringLiteral("veskal"));

    // 2. The close box only hides the window (closeEvent).

    // 3. The theme; when it is not available the current one stays.
    if (QStyleFactory::keys().contains(THEME, Qt::CaseInsensitive))
        QApplication::setStyle(THEME);

    // 4. One copy per user. A lock that cannot be taken stops the start like any other failure
    //    (reported, exit status 1): running unguarded would let two copies share one list.
    _appMutexOwner = std::make_unique<AppMutex>();
    if (!_appMutexOwner->tryLock()) {
        _services.prompts->message(nullptr, _nls.get(QStringLiteral("title")),
                                   _nls.get(QStringLiteral("alreadyrunningerror")), Prompts::Kind::Information);
        ExceptionHandler::closeLog();
        _appMutexOwner.reset();
        requestExit(Constants::EXIT_FAILURE_STATUS);
        return;
    }
    _appMutex = _appMutexOwner.get();

    // 5. Live re-layout while resizing is what Qt always does.

    // 6. From here on every exit runs the orderly shut-down.
    _services.registerHook([this] {
        shuttingDown();
        ExceptionHandler::closeLog();
    });

    // 7. Window icon.
    const QIcon icon(WINDOW_ICON);
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);

    // 8. Settings, saved at once so every start rotates the backup.
    _optionsOwner = Options::loadOptions();
    _options = _optionsOwner.get();
    _optionsOwner->save();

    // 9. Title.
    updateTitle();

    // 10. Bounds and state from the settings.
    applyStoredBounds();

    // 11. The to-do list, loaded at once (items read texts and settings, so after 1 and 8).
    //     It is held only once loading succeeded; the window then follows its changes.
    _modelOwner = std::make_unique<TodoModel>(*this);
    _model = _modelOwner.get();
    _modelOwner->addChangeListener(this);

    // 12. Window content; from here on the window listeners keep bounds and state.
    createActions();
    createMenubar();
    createToolbar();
    createTrellin(_modelOwner.get());
    createStatusbar();
    setMinimumSize(Constants::MIN_FRAME_SIZE_X, Constants::MIN_FRAME_SIZE_Y);
    _windowBuilt = true;

    // 13. The autosave and alarm-sound runnables; the boot pause starts them.
    auto autosave = std::make_shared<AutoSaveRunnable>(*_modelOwner, _services.autosaveInterval);
    _autosaveRunnable = autosave;
    SoundAlertRunnable::Services sound;
    sound.checkModel = [this] { return anyItemFired(); };
    // Every change of an item's fired state passes the status bar's recount, which tells the
    // sound thread; so it can sleep while nothing rings.
    sound.idleWait = std::chrono::milliseconds(Constants::IDLE_WAIT);
    sound.showTrayBasicMessage = [this](const QString& title, const QString& message) {
        showTrayBasicMessage(title, message);
    };
    if (_services.soundOutput)
        sound.line = _services.soundOutput();
    auto alarmSound = std::make_shared<SoundAlertRunnable>(*_optionsOwner, _nls, std::move(sound));
    _alarmSoundRunnable = alarmSound;

    // 14. Show the window only if it was visible when the program last ended. Without a tray
    //     host a hidden window could never be brought back, so it is shown then too.
    if (_optionsOwner->isWindowVisible()) {
        show();
    } else if (!trayAvailable()) {
        ExceptionHandler::log(QStringLiteral("No system tray is available: showing the window."));
        show();
    }

    // 15. The tray icon.
    _tray = std::make_unique<Tray>(
        *this, *this, Tray::Desktop{_services.trayNotifier, _services.trayKind, _services.notificationService});

    // 16. Tell the user when a file had to be read from its backup copy.
    if (Options::hasToLoadFromBackup() || TodoModel::hasToLoadFromBackup())
        _services.prompts->message(nullptr, _nls.get(QStringLiteral("title")),
                                   _nls.get(QStringLiteral("backup-restore-error")), Prompts::Kind::Warning);

    // 17. The boot pause starts the workers (autosave, then alarm sound) and schedules the
    //     stored alarms after a short delay.
    auto bootPause = std::make_shared<BootPauseRunnable>(
        std::vector<std::shared_ptr<StoppableRunnable>>{autosave, alarmSound},
        [this] { postToGui([this] { scheduleStoredAlarms(); }); }, _services.bootPauseDelay, _services.startThread);
    _bootPauseRunnable = bootPause;
    _services.startThread(bootPause);
}

void UI::shuttingDown() {
    if (_shutDownDone.exchange(true))
        return;
    if (auto bootPause = _bootPauseRunnable.load())
        bootPause->stopThread();
    TodoModel* model = _model.load();
    if (model)
        model->stopAlarmRunnables();
    if (auto alarmSound = _alarmSoundRunnable.load())
        alarmSound->stopThread();
    if (auto autosave = _autosaveRunnable.load())
        autosave->stopThread();
    {
        // Under the tray lock: the GUI thread may be replacing it right now.
        std::lock_guard lock(_trayMutex);
        if (_trayAlertRunnable)
            _trayAlertRunnable->stopThread();
    }
    if (model)
        model->save();
    if (Options* options = _options.load()) {
        const bool visible = _visible.load();
        if (visible && options->getWindowState() == Options::WINDOWSTATE_MINIMIZED) {
            // A minimised window comes back in the tray next time.
            options->setWindowState(Options::WINDOWSTATE_NORMAL);
            options->setWindowVisible(false);
        } else {
            options->setWindowVisible(visible);
        }
        options->save();
    }
    if (AppMutex* mutex = _appMutex.load()) {
        try {
            mutex->release();
        } catch (const IoFailure& failure) {
            ExceptionHandler::handle(failure);
        }
    }
}

void UI::scheduleStoredAlarms() {
    // Items are driven from the GUI thread; nothing is scheduled once shut-down has begun.
    TodoModel* model = _model.load();
    if (!model || _shutDownDone)
        return;
    for (int i = 0; i < model->getSize(); ++i)
        model->getItem(i)->scheduleAlarm();
}

QString UI::nls(const QString& key) const { return _nls.get(key); }

Options& UI::options() const { return *_options.load(); }

void UI::showTrayBasicMessage(const QString& title, const QString& message) {
    if (_tray)
        _tray->showMessage(title, message);
}

void UI::showTrayAlarmMessage(const QString& title, const QString& message) {
    if (!_tray)
        return;
    Tray* tray = _tray.get();
    // Stopping happens on the GUI thread, so a showing queued before the stop is dropped there.
    auto self = std::make_shared<std::weak_ptr<TrayAlertRunnable>>();
    auto runnable = std::make_shared<TrayAlertRunnable>(
        [tray, self](const QString& t, const QString& m) {
            tray->showMessage(t, m, [self] {
                auto alert = self->lock();
                return alert && !alert->isStopped();
            });
        },
        title, message, _services.trayAlertDelay);
    *self = runnable;
    {
        std::lock_guard lock(_trayMutex);
        if (_trayAlertRunnable)
            _trayAlertRunnable->stopThread();
        _trayAlertRunnable = runnable;
    }
    _services.startThread(runnable);
}

void UI::stopTrayAlarmAlert() {
    std::lock_guard lock(_trayMutex);
    if (_trayAlertRunnable) {
        _trayAlertRunnable->stopThread();
        _trayAlertRunnable.reset();
    }
}

std::shared_ptr<TrayAlertRunnable> UI::getTrayAlertRunnable() {
    std::lock_guard lock(_trayMutex);
    return _trayAlertRunnable;
}

void UI::alarmCancelling() {
    // The cancelled item no longer counts as fired, though its display is refreshed only later.
    if (TodoModel* model = _model.load())
        publishFiredCount(model->getStats().getTotalTriggeredAlarms());
    // Cuts the sound when no item rings any more.
    if (auto alarmSound = _alarmSoundRunnable.load())
        alarmSound->check();
    stopTrayAlarmAlert();
}

bool UI::anyItemFired() const { return _firedCount.load() > 0; }

void UI::publishFiredCount(int fired) {
    _firedCount = fired;
    if (fired > 0) {
        if (auto alarmSound = _alarmSoundRunnable.load())
            alarmSound->alarmFired();
    }
}

std::unique_ptr<TodoItemView> UI::createItemView(TodoItem& item) {
    // Print from an item's title pop-up preselects that item alone.
    return std::make_unique<TodoItemWidgets>(
        item, *this, [this](const std::shared_ptr<TodoItem>& printed, QObject* parent) -> QAction* {
            return new PrintTodoAction(*this, printed, parent);
        });
}

void UI::postToGui(std::function<void()> task) { _guiTasks->post(std::move(task)); }

qint64 UI::now() const { return QDateTime::currentMSecsSinceEpoch(); }

void UI::startThread(const std::shared_ptr<StoppableRunnable>& runnable) { _services.startThread(runnable); }

void UI::updateTitle() { setWindowTitle(_nls.get(QStringLiteral("title"))); }

FrameBounds UI::checkBounds(FrameBounds r) const {
    // The screen holding most of the rectangle, so a window kept on a second screen stays
    // there; a rectangle on no screen goes onto the window's own.
    const QScreen* s = ScreenBounds::screenHolding(r.x, r.y, r.width, r.height);
    if (!s)
        s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return r;
    const QRect area = ScreenBounds::workArea(s->geometry(), ScreenBounds::insets(*s));
    // A stored size may be anything up to the int maximum; a window that large would cost a
    // backing store of gigabytes and still not be seen whole.
    r.width = std::min(r.width, area.width());
    r.height = std::min(r.height, area.height());
    // Stored positions may hold any 32-bit values: the helper works in 64 bits.
    const QPoint at = ScreenBounds::clampToWorkArea(r.x, r.y, r.width, r.height, area);
    r.x = at.x();
    r.y = at.y();
    return r;
}

void UI::applyStoredBounds() {
    Options* options = _options.load();
    const FrameBounds bounds = checkBounds(options->getDefaultFrameBounds());
    options->setDefaultFrameBounds(bounds);
    // Position of the frame, size of the client area: the same kinds the window listeners store,
    // so the window does not drift by its decorations at every start.
    move(bounds.x, bounds.y);
    resize(bounds.width, bounds.height);
    switch (options->getWindowState()) {
    case Options::WINDOWSTATE_MINIMIZED: setWindowState(Qt::WindowMinimized); break;
    case Options::WINDOWSTATE_MAXIMIZED: setWindowState(Qt::WindowMaximized); break;
    default:
        // Any other stored value is a normal window, stored as one: the window listeners keep
        // the bounds of a normal window only.
        options->setWindowState(Options::WINDOWSTATE_NORMAL);
        setWindowState(Qt::WindowNoState);
        break;
    }
}

void UI::closeEvent(QCloseEvent* event) {
    event->ignore();
    closeToTray();
}

bool UI::event(QEvent* event) {
    const bool result = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Show: publishWindowState(); break;
    case QEvent::Hide:
        publishWindowState();
        // A minimise sends a spontaneous hide; only a real hide puts the window in the tray.
        if (!event->spontaneous() && _windowBuilt)
            windowHidden();
        break;
    case QEvent::WindowStateChange:
        publishWindowState();
        windowStateChanged();
        break;
    case QEvent::Move:
    case QEvent::Resize: savePosition(); break;
    case QEvent::ActivationChange:
        // Coming to the window stops the repeating alarm notifications.
        if (isActiveWindow())
            stopTrayAlarmAlert();
        break;
    default: break;
    }
    return result;
}

void UI::publishWindowState() {
    // A minimise sends a hide event but leaves the window visible in Qt's sense.
    _visible = isVisible();
}
