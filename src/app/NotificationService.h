#pragma once
// The desktop's notification service (org.freedesktop.Notifications) as the program uses it:
// send a notification, hear of clicks on actions and of closed notifications. The program's
// is on the session bus (DBusNotificationService); tests use a fake.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

struct DesktopNotification {
    QString appName;
    QString icon;
    QString summary;
    QString body;
    QStringList actions; // pairs of action key and label
    QVariantMap hints;
    int timeout = -1; // ms; -1 lets the server decide
};

class NotificationService {
public:
    struct Listener {
        std::function<void(quint32 id, const QString& actionKey)> actionInvoked;
        std::function<void(quint32 id)> closed;
        // Another server took over: ids from before mean nothing any more.
        std::function<void()> serverChanged;
    };

    virtual ~NotificationService() = default;

    // Sends a notification. Exactly one of sent (with the server's id) and failed (with the
    // error) is called later, on the GUI thread.
    virtual void notify(const DesktopNotification& notification, std::function<void(quint32 id)> sent,
                        std::function<void(const QString& error)> failed) = 0;
    // Where the service's signals go (GUI thread).
    virtual void setListener(Listener listener) = 0;
    // Whether the server is known to read markup in a notification's body, where a "<" or
    // "&" of the program's own text would be taken for a tag or an entity.
    virtual bool readsBodyMarkup() const = 0;
};
