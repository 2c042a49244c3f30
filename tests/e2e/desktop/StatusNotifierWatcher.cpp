/*
 * Answers tray registrations over D-Bus: item registrations are kept in order without repeats,
 * announced with a signal, and read back through an asynchronous Properties.GetAll whose Id and
 * Title, or error, go to the event log. The service and path of the latest item are remembered so
 * that activateLastItem can send it Activate; a host registration only sets the flag that the host
 * property reports.
 */
#include "StatusNotifierWatcher.h"

#include "EventLog.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

StatusNotifierWatcher::StatusNotifierWatcher(QDBusConnection bus, bool withHost, QObject* parent)
    : QObject(parent), _bus(std::move(bus)), _withHost(withHost) {}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& serviceOrPath) {
    // Items name either their own bus name or an object path on the caller's connection.
    QString service = serviceOrPath;
    QString path = QStringLiteral("/StatusNotifierItem");
    // A leading slash marks an object path; message() is the call being delivered, so this branch
    // holds only when the slot is reached over D-Bus.
    if (serviceOrPath.startsWith(QLatin1Char('/'))) {
        service = message().service();
        path = serviceOrPath;
    }
    const QString item = service + path;
    // A repeat is not listed twice, but it is still announced, read and made the last item.
    if (!_items.contains(item))
        _items << item;
    _lastService = service;
    _lastPath = path;
    emit StatusNotifierItemRegistered(item);
    readItem(service, path);
}

void StatusNotifierWatcher::RegisterStatusNotifierHost(const QString&) {
    _withHost = true;
    emit StatusNotifierHostRegistered();
}

void StatusNotifierWatcher::readItem(const QString& service, const QString& path) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("GetAll"));
    call << QStringLiteral("org.kde.StatusNotifierItem");
    // Parented to the watcher in case no reply ever comes; otherwise the slot frees it with
    // deleteLater.
    auto* watcher = new QDBusPendingCallWatcher(_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [service](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QVariantMap> reply = *w;
        if (reply.isError()) {
            EventLog::write(QStringLiteral("item %1 unreadable: %2").arg(service, reply.error().message()));
            return;
        }
        const QVariantMap props = reply.value();
        EventLog::write(QStringLiteral("item %1 id=%2 title=%3")
                            .arg(service, EventLog::escaped(props.value(QStringLiteral("Id")).toString()),
                                 EventLog::escaped(props.value(QStringLiteral("Title")).toString())));
    });
}

bool StatusNotifierWatcher::activateLastItem() {
    if (_lastService.isEmpty())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        _lastService, _lastPath, QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    call << 0 << 0;
    _bus.asyncCall(call);
    EventLog::write(QStringLiteral("activate ") + _lastService);
    return true;
}
