#pragma once
// A notification service that keeps what was sent until the test answers it, and emits the
// server's signals on request.
#include "app/NotificationService.h"

#include <deque>

class FakeNotificationService : public NotificationService {
public:
    struct Call {
        DesktopNotification notification;
        std::function<void(quint32)> sent;
        std::function<void(const QString&)> failed;
    };

    void notify(const DesktopNotification& notification, std::function<void(quint32 id)> sent,
                std::function<void(const QString& error)> failed) override {
        all.push_back(notification);
        pending.push_back({notification, std::move(sent), std::move(failed)});
    }
    void setListener(Listener l) override { listener = std::move(l); }
    bool readsBodyMarkup() const override { return bodyMarkup; }

    // Answers the oldest call still waiting with this id.
    void answer(quint32 id) {
        Call call = takeOldest();
        call.sent(id);
    }
    // Answers the oldest call still waiting with this error.
    void fail(const QString& error) {
        Call call = takeOldest();
        call.failed(error);
    }
    void click(quint32 id, const QString& key = QStringLiteral("default")) { listener.actionInvoked(id, key); }
    void close(quint32 id) { listener.closed(id); }
    void restart() { listener.serverChanged(); }

    std::vector<DesktopNotification> all; // every notification sent
    std::deque<Call> pending;
    Listener listener;
    bool bodyMarkup = false;

private:
    Call takeOldest() {
        Call call = std::move(pending.front());
        pending.pop_front();
        return call;
    }
};
