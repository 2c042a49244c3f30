#pragma once
// The icon in the system tray: tool tip, a menu with Open and Quit, and notifications. A click
// on the icon or on a notification brings the main window back.
//
// At an embedded (XEmbed) icon the notifications are Qt's own balloons. For an icon on D-Bus
// (StatusNotifierItem) Qt would send them to the desktop without any action, so a click on
// one could not reach the program, and it would take a click on any program's notification
// for one on its own; there the program sends them itself (DesktopNotifier).
#include "TrayKind.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <chrono>
#include <functional>
#include <memory>

class CommandHost;
class DesktopNotifier;
class ModelHost;
class NotificationService;
class QMenu;

class Tray : public QObject {
    Q_OBJECT
public:
    // Shows a notification (GUI thread).
    using Notifier = std::function<void(const QString& title, const QString& message)>;

    // How notifications reach the desktop; every part empty means the real desktop.
    struct Desktop {
        // Replaces the desktop's notifications altogether (tests record them).
        Notifier notifier;
        // The kind of tray Qt chooses, asked once just before the icon is made.
        std::function<TrayKind()> trayKind;
        // The desktop's notification service, for an icon on D-Bus.
        std::function<std::unique_ptr<NotificationService>()> notificationService;
    };

    Tray(CommandHost& commands, ModelHost& host, Desktop desktop = {});
    ~Tray() override;

    // Shows a notification at the icon. Callable from any thread: the notification is always
    // shown from the GUI thread, and only if stillWanted (asked there) agrees, so a notification
    // queued just before its alarm was attended to never shows after it.
    void showMessage(const QString& title, const QString& message,
                     std::function<bool()> stillWanted = nullptr);

    QMenu* menu() const { return _trayMenu; }
    QSystemTrayIcon* icon() const { return _trayIcon; }
    TrayKind kind() const { return _kind; }
    // The sender of desktop notifications; nullptr at an embedded icon.
    DesktopNotifier* desktopNotifier() const { return _desktopNotifier.get(); }

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The clock that times a notification click against a right click (tests set their own).
    void setClock(Clock clock) { _clock = std::move(clock); }

    // What a click on the icon (reason) or on a notification does.
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void messageClicked();

private:
    void actionPerformed();

    CommandHost& _commands;
    ModelHost& _host;
    TrayKind _kind;
    std::unique_ptr<DesktopNotifier> _desktopNotifier;
    Notifier _notifier;
    QSystemTrayIcon* _trayIcon;
    QMenu* _trayMenu;
    // Qt's XEmbed tray reports a right click on the icon while a notification shows as a click
    // on the notification too; opening the menu must not bring the window up.
    std::chrono::steady_clock::time_point _lastContextClick;
    Clock _clock = [] { return std::chrono::steady_clock::now(); };
};
