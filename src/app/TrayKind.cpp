/*
 * Decides the tray kind the way Qt does: Wayland always uses D-Bus, X11 asks the session bus
 * whether a StatusNotifier host is registered, and other platforms count as embedded.
 */
#include "TrayKind.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>

TrayKind qtTrayKind() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return TrayKind::StatusNotifierItem;
    // Other platforms without X11 (offscreen, minimal) have no tray of either kind.
    if (platform != QLatin1String("xcb"))
        return TrayKind::Embedded;
    return statusNotifierHostRegistered(QDBusConnection::sessionBus()) ? TrayKind::StatusNotifierItem
                                                                       : TrayKind::Embedded;
}

bool statusNotifierHostRegistered(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return false;
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusMessage get = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    // Properties.Get takes the interface name, which here equals the watcher's service name, then
    // the property name.
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    // No watcher: the bus answers at once that there is no such service.
    const QDBusMessage reply = bus.call(get);
    // An error reply or one without arguments counts as no host.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // The property arrives wrapped in a D-Bus variant and is unwrapped before toBool.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}
