#pragma once
// org.freedesktop.Notifications as a desktop's notification server offers it. A click on a
// notification reports the "default" action only when the notification carries one; either
// way the notification then closes, as on a real desktop.
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <map>

class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    using QObject::QObject;

    // The user clicks notification id: true when a "default" action was reported.
    bool click(uint id);
    // The user clicks a notification of another program that carries a "default" action;
    // returns its id.
    uint clickForeign();

public Q_SLOTS:
    QStringList GetCapabilities();
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

Q_SIGNALS:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString& actionKey);

private:
    struct Shown {
        QString appName;
        QStringList actions;
    };
    std::map<uint, Shown> _shown;
    uint _lastId = 0;
};
