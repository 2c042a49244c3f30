/*
 * Talks to the desktop's notification server on one D-Bus connection. It sends Notify calls
 * without blocking, passes the server's ActionInvoked and NotificationClosed signals to the
 * listener given through setListener, and keeps a flag saying whether the current server reads
 * markup in a notification's body. A watcher on the service name's owner clears that flag, asks
 * the new owner for its capabilities and tells the listener that the server changed. Each call's
 * reply comes through a QDBusPendingCallWatcher owned by this object, which deletes itself once it
 * has finished.
 */
#include "DBusNotificationService.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace {
const QString SERVICE = QStringLiteral("org.freedesktop.Notifications");
const QString PATH = QStringLiteral("/org/freedesktop/Notifications");
const QString INTERFACE = QStringLiteral("org.freedesktop.Notifications");
} // namespace

DBusNotificationService::DBusNotificationService(QDBusConnection bus, QObject* parent)
    : QObject(parent), _bus(std::move(bus)),
      _ownerWatcher(new QDBusServiceWatcher(SERVICE, _bus, QDBusServiceWatcher::WatchForOwnerChange, this)) {
    // Subscribed by the service's name: Qt delivers only what its current owner sends, so no
    // other program can pass for the notification server.
    _bus.connect(SERVICE, PATH, INTERFACE, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    _bus.connect(SERVICE, PATH, INTERFACE, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(uint, uint)));
    connect(_ownerWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        // Until the new owner answers, markup counts as not known, so bodies are sent unescaped in
        // the meantime.
        _bodyMarkup = false;
        askCapabilities();
        if (_listener.serverChanged)
            _listener.serverChanged();
    });
    askCapabilities();
}

void DBusNotificationService::askCapabilities() {
    const QDBusMessage call =
        QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // On an error, such as no server on the bus, the flag keeps its current value.
        const QDBusPendingReply<QStringList> reply = *w;
        if (!reply.isError())
            _bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
    });
}

void DBusNotificationService::notify(const DesktopNotification& n, std::function<void(quint32)> sent,
                                     std::function<void(const QString&)> failed) {
    QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, QStringLiteral("Notify"));
    // The arguments go in the protocol's order. A replaces-id of 0 asks for a new notification
    // rather than an update, and the timeout goes as a signed 32-bit count of milliseconds.
    call << n.appName << quint32(0) << n.icon << n.summary << n.body << n.actions << n.hints << qint32(n.timeout);
    // Finished on this (the GUI) thread, also when the call fails at once (no bus).
    auto* watcher = new QDBusPendingCallWatcher(_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [sent = std::move(sent), failed = std::move(failed)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<quint32> reply = *w;
                if (reply.isError()) {
                    const QDBusError error = reply.error();
                    // The failure text is the error's name and message joined by " - ".
                    failed(error.name() + QStringLiteral(" - ") + error.message());
                } else {
                    sent(reply.value());
                }
            });
}

void DBusNotificationService::onActionInvoked(uint id, const QString& actionKey) {
    if (_listener.actionInvoked)
        _listener.actionInvoked(id, actionKey);
}

// The close reason is dropped, because the listener only learns which id closed.
void DBusNotificationService::onNotificationClosed(uint id, uint) {
    if (_listener.closed)
        _listener.closed(id);
}
