#pragma once
// org.kde.StatusNotifierWatcher as a desktop panel offers it: tray items register with it, and
// it tells them whether a host (a panel that shows the items) is there. Each item that
// registers is read back the way a host reads it, and reported.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

class StatusNotifierWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    StatusNotifierWatcher(QDBusConnection bus, bool withHost, QObject* parent = nullptr);

    QStringList registeredItems() const { return _items; }
    bool hostRegistered() const { return _withHost; }
    int protocolVersion() const { return 0; }

    // A click on the last item that registered, as a host passes it on; false without one.
    bool activateLastItem();

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& serviceOrPath);
    void RegisterStatusNotifierHost(const QString& service);

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    void readItem(const QString& service, const QString& path);

    QDBusConnection _bus;
    bool _withHost;
    QStringList _items;
    QString _lastService;
    QString _lastPath;
};
