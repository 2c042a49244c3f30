#include "UI.h"

#include "AppMutex.h"
#include "BootPauseRunnable.h"
#include "Prompts.h"
#include "QtPrompts.h"
#include "model/Constants.h"
#include "model/ExceptionHandler.h"
#include "model/Options.h"
#include "model/ProcessExit.h"
#include "model/ThreadGroup.h"
#include "utils/core/Failure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QScreen>
#include <QStyleFactory>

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
    return s;
}

UI& UI::getInstance() {
    // Never destroyed: the process ends through ProcessExit, without static destructors.
    static UI* instance = new UI(defaultServices(new QtPrompts()));
    return *instance;
}

UI::UI(Services services) : _services(std::move(services)) {}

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

    // 4. One copy only. A lock that cannot be taken for I/O reasons is ignored.
    _appMutexOwner = std::make_unique<AppMutex>();
    try {
        if (!_appMutexOwner->tryLock()) {
            _services.prompts->message(nullptr, _nls.get(QStringLiteral("title")),
                                       _nls.get(QStringLiteral("alreadyrunningerror")), Prompts::Kind::Information);
            ExceptionHandler::closeLog();
            _appMutexOwner.reset();
            requestExit(Constants::EXIT_FAILURE_STATUS);
            return;
        }
        _appMutex = _appMutexOwner.get();
    } catch (const IoFailure&) {
        _appMutexOwner.reset();
    }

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

    // 11. The to-do model is created and loaded here, then the window listens to its changes
    //     (to-do model).

    // 12. Window content: commands, menus, tool bar, folding list, status bar and the window
    //     listeners are built here (main window).

    // 13. The autosave and alarm-sound runnables are created here, not started (to-do model,
    //     alarm sound).

    // 14. Show the window only if it was visible when the program last ended.
    if (_optionsOwner->isWindowVisible())
        show();

    // 15. The tray icon is created here (tray).

    // 16. Tell the user when a file had to be read from its backup copy.
    if (Options::hasToLoadFromBackup())
        _services.prompts->message(nullptr, _nls.get(QStringLiteral("title")),
                                   _nls.get(QStringLiteral("backup-restore-error")), Prompts::Kind::Warning);

    // 17. The boot pause starts the workers (autosave, then alarm sound) and schedules the
    //     stored alarms after a short delay.
    auto bootPause = std::make_shared<BootPauseRunnable>(std::vector<std::shared_ptr<StoppableRunnable>>{}, nullptr,
                                                         _services.bootPauseDelay, _services.startThread);
    _bootPauseRunnable = bootPause;
    _services.startThread(bootPause);
}

void UI::shuttingDown() {
    if (_shutDownDone.exchange(true))
        return;
    if (auto bootPause = _bootPauseRunnable.load())
        bootPause->stopThread();
    // Alarm runnables, alarm sound, autosave and tray notification runnables are stopped here,
    // and the model saved, once they exist.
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

void UI::updateTitle() { setWindowTitle(_nls.get(QStringLiteral("title"))); }

FrameBounds UI::checkBounds(FrameBounds r) const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return r;
    const QRect free = s->availableGeometry();
    if (r.x < free.left())
        r.x = free.left();
    if (free.left() + free.width() < r.x + r.width)
        r.x = free.left() + free.width() - r.width;
    if (r.y < free.top())
        r.y = free.top();
    if (free.top() + free.height() < r.y + r.height)
        r.y = free.top() + free.height() - r.height;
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
    default: setWindowState(Qt::WindowNoState); break;
    }
}

void UI::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

bool UI::event(QEvent* event) {
    const bool result = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange: publishWindowState(); break;
    default: break;
    }
    return result;
}

void UI::publishWindowState() {
    // A minimise sends a hide event but leaves the window visible in Qt's sense.
    _visible = isVisible();
}
