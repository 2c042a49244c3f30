// A stand-in desktop on a private session bus for the end-to-end tests: a StatusNotifier
// watcher (with or without a host) and a notification server, each optional, plus a control
// object through which the test script clicks notifications. Reports what it sees on
// standard output, one event per line.
//
//   e2e_desktop [--watcher] [--host] [--notifications]
//
// Control (bus name org.veskal.TestDesktop, path /TestDesktop, same interface):
//   Click(u id) -> b          the user clicks notification id; true when "default" was reported
//   ClickForeign() -> u       the user clicks another program's notification
//   ActivateItem() -> b       the user clicks the last tray item that registered
#include "EventLog.h"
#include "NotificationServer.h"
#include "StatusNotifierWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>

namespace {

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.veskal.TestDesktop")
public:
    Control(NotificationServer* server, StatusNotifierWatcher* watcher, QObject* parent = nullptr)
        : QObject(parent), _server(server), _watcher(watcher) {}

public Q_SLOTS:
    bool Click(uint id) { return _server && _server->click(id); }
    uint ClickForeign() { return _server ? _server->clickForeign() : 0; }
    bool ActivateItem() { return _watcher && _watcher->activateLastItem(); }

private:
    NotificationServer* _server;
    StatusNotifierWatcher* _watcher;
};

bool own(QDBusConnection& bus, const QString& name, QObject* object, const QString& path,
         QDBusConnection::RegisterOptions options) {
    if (!bus.registerObject(path, object, options)) {
        EventLog::write(QStringLiteral("error cannot export ") + path);
        return false;
    }
    if (!bus.registerService(name)) {
        EventLog::write(QStringLiteral("error cannot own %1: %2").arg(name, bus.lastError().message()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        EventLog::write(QStringLiteral("error no session bus: ") + bus.lastError().message());
        return 1;
    }
    constexpr auto exportAll = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                               QDBusConnection::ExportAllProperties;

    NotificationServer* server = nullptr;
    if (args.contains(QStringLiteral("--notifications"))) {
        server = new NotificationServer(&app);
        if (!own(bus, QStringLiteral("org.freedesktop.Notifications"), server,
                 QStringLiteral("/org/freedesktop/Notifications"), exportAll))
            return 1;
    }
    StatusNotifierWatcher* watcher = nullptr;
    if (args.contains(QStringLiteral("--watcher"))) {
        watcher = new StatusNotifierWatcher(bus, args.contains(QStringLiteral("--host")), &app);
        if (!own(bus, QStringLiteral("org.kde.StatusNotifierWatcher"), watcher,
                 QStringLiteral("/StatusNotifierWatcher"), exportAll))
            return 1;
    }
    auto* control = new Control(server, watcher, &app);
    if (!own(bus, QStringLiteral("org.veskal.TestDesktop"), control, QStringLiteral("/TestDesktop"), exportAll))
        return 1;
    EventLog::write(QStringLiteral("ready"));
    return app.exec();
}

#include "main.moc"
