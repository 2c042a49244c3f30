#pragma once
// The program's notifications as desktop notifications, for a tray icon on D-Bus. Each carries
// the "default" action, so that the desktop reports a click on it; a click counts only for a
// notification this program sent and the desktop still shows (the server reports clicks on
// every program's notifications to everyone). The first failure to send is logged; later ones
// are not, and nothing else changes.
#include "NotificationService.h"

#include <QString>
#include <deque>
#include <functional>
#include <memory>

class DesktopNotifier {
public:
    using Log = std::function<void(const QString& text)>;

    // What is sent: the icon, timeout and urgency Qt gives an information message at a tray
    // icon on D-Bus, so the desktop shows it as before, plus the click action. The urgency goes
    // as a byte, the type the notification protocol gives it (Qt sends an int).
    static inline const QString ICON = QStringLiteral("dialog-information");
    static constexpr int TIMEOUT = 10000; // ms
    static constexpr uchar URGENCY = 0;   // low
    static inline const QString DEFAULT_ACTION = QStringLiteral("default");
    // Notifications still shown that a click may come from; older ones are forgotten first
    // (some servers keep every notification until the user dismisses it).
    static constexpr std::size_t MAX_CURRENT = 1000;

    // actionLabel names the click action where a server shows it; clicked runs on a click.
    DesktopNotifier(std::unique_ptr<NotificationService> service, QString actionLabel,
                    std::function<void()> clicked, Log log);

    // Sends one notification, under the application's name (GUI thread).
    void show(const QString& title, const QString& message);

    // Whether a click on the notification with this id would count.
    bool isCurrent(quint32 id) const;

private:
    void sent(quint32 id);
    void failed(const QString& error);
    void actionInvoked(quint32 id, const QString& actionKey);
    void forget(quint32 id);

    std::unique_ptr<NotificationService> _service;
    QString _actionLabel;
    std::function<void()> _clicked;
    Log _log;
    std::deque<quint32> _current; // oldest first
    bool _failureLogged = false;
};
