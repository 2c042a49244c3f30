#pragma once
// The icon in the system tray: tool tip, a menu with Open and Quit, and notifications. A click
// on the icon or on a notification brings the main window back.
#include <QObject>
#include <QSystemTrayIcon>
#include <chrono>
#include <functional>

class CommandHost;
class ModelHost;
class QMenu;

class Tray : public QObject {
    Q_OBJECT
public:
    // Shows a notification; the program's is QSystemTrayIcon::showMessage, tests record.
    using Notifier = std::function<void(const QString& title, const QString& message)>;

    Tray(CommandHost& commands, ModelHost& host, Notifier notifier = nullptr);
    ~Tray() override;

    // Shows a notification at the icon. Callable from any thread: the notification is always
    // shown from the GUI thread, and only if stillWanted (asked there) agrees, so a notification
    // queued just before its alarm was attended to never shows after it.
    void showMessage(const QString& title, const QString& message,
                     std::function<bool()> stillWanted = nullptr);

    QMenu* menu() const { return _trayMenu; }
    QSystemTrayIcon* icon() const { return _trayIcon; }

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
    Notifier _notifier;
    QSystemTrayIcon* _trayIcon;
    QMenu* _trayMenu;
    // Qt's XEmbed tray reports a right click on the icon while a notification shows as a click
    // on the notification too; opening the menu must not bring the window up.
    std::chrono::steady_clock::time_point _lastContextClick;
    Clock _clock = [] { return std::chrono::steady_clock::now(); };
};
