#include "Tray.h"

#include "DBusNotificationService.h"
#include "DesktopNotifier.h"
#include "actions/CommandHost.h"
#include "actions/OpenUIAction.h"
#include "actions/QuitUIAction.h"
#include "model/ExceptionHandler.h"
#include "model/ModelHost.h"
#include "utils/IconFactory.h"
#include "utils/core/Nls.h"

#include <QMenu>
#include <QTimer>

namespace {
// A notification click this close to a right click on the icon is that right click.
constexpr std::chrono::milliseconds CONTEXT_CLICK_WINDOW{500};
} // namespace

Tray::Tray(CommandHost& commands, ModelHost& host, Desktop desktop)
    : _commands(commands), _host(host), _notifier(std::move(desktop.notifier)) {
    // Asked right before the icon is made, which is when Qt makes its own choice.
    _kind = desktop.trayKind ? desktop.trayKind() : qtTrayKind();
    _trayIcon = new QSystemTrayIcon(this);
    _trayIcon->setIcon(IconFactory::getInstance().getIcon(QStringLiteral("/resources/small_icon_16.gif")).toIcon());
    _trayIcon->setToolTip(commands.getNls().get(QStringLiteral("title")));
    _trayMenu = new QMenu();
    _trayMenu->addAction(new OpenUIAction(commands, _trayMenu));
    _trayMenu->addSeparator();
    _trayMenu->addAction(new QuitUIAction(commands, _trayMenu));
    _trayIcon->setContextMenu(_trayMenu);
    connect(_trayIcon, &QSystemTrayIcon::activated, this, &Tray::iconActivated);
    if (_kind == TrayKind::StatusNotifierItem) {
        // Qt's click report on D-Bus does not say whose notification was clicked: not used.
        if (!_notifier) {
            std::unique_ptr<NotificationService> service = desktop.notificationService
                                                               ? desktop.notificationService()
                                                               : std::make_unique<DBusNotificationService>();
            _desktopNotifier = std::make_unique<DesktopNotifier>(
                std::move(service), commands.getNls().get(QStringLiteral("openui-name")), [this] { actionPerformed(); },
                [](const QString& text) { ExceptionHandler::log(text); });
            _notifier = [this](const QString& title, const QString& message) {
                _desktopNotifier->show(title, message);
            };
        }
    } else {
        connect(_trayIcon, &QSystemTrayIcon::messageClicked, this, &Tray::messageClicked);
        if (!_notifier) {
            _notifier = [this](const QString& title, const QString& message) {
                _trayIcon->showMessage(title, message, QSystemTrayIcon::Information);
            };
        }
    }
    _trayIcon->show();
}

Tray::~Tray() { delete _trayMenu; }

void Tray::showMessage(const QString& title, const QString& message,
                       std::function<bool()> stillWanted) {
    _host.postToGui([this, title, message, stillWanted = std::move(stillWanted)] {
        if (!stillWanted || stillWanted())
            _notifier(title, message);
    });
}

void Tray::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick: actionPerformed(); break;
    case QSystemTrayIcon::Context: _lastContextClick = _clock(); break;
    default: break;
    }
}

void Tray::messageClicked() {
    // Decided once the press that caused it has been handled whole: the icon's own handler
    // reports the right click after the notification click.
    QTimer::singleShot(0, this, [this] {
        if (_clock() - _lastContextClick < CONTEXT_CLICK_WINDOW)
            return;
        actionPerformed();
    });
}

void Tray::actionPerformed() { _commands.showFrame(); }
