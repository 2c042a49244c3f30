#pragma once
// The notification service on the session bus.
#include "NotificationService.h"

#include <QDBusConnection>
#include <QObject>

class QDBusServiceWatcher;

class DBusNotificationService : public QObject, public NotificationService {
    Q_OBJECT
public:
    explicit DBusNotificationService(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    void notify(const DesktopNotification& notification, std::function<void(quint32 id)> sent,
                std::function<void(const QString& error)> failed) override;
    void setListener(Listener listener) override { _listener = std::move(listener); }
    bool readsBodyMarkup() const override { return _bodyMarkup; }

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    // Asks the current server what it can do (its answer comes later; none means no markup).
    void askCapabilities();

    QDBusConnection _bus;
    QDBusServiceWatcher* _ownerWatcher;
    Listener _listener;
    bool _bodyMarkup = false;
};
