#include "DesktopNotifier.h"

#include <QCoreApplication>
#include <algorithm>

DesktopNotifier::DesktopNotifier(std::unique_ptr<NotificationService> service, QString actionLabel,
                                 std::function<void()> clicked, Log log)
    : _service(std::move(service)), _actionLabel(std::move(actionLabel)), _clicked(std::move(clicked)),
      _log(std::move(log)) {
    NotificationService::Listener listener;
    listener.actionInvoked = [this](quint32 id, const QString& key) { actionInvoked(id, key); };
    listener.closed = [this](quint32 id) { forget(id); };
    // A new server numbers its notifications afresh: an old id may now be another program's.
    listener.serverChanged = [this] { _current.clear(); };
    _service->setListener(std::move(listener));
}

void DesktopNotifier::show(const QString& title, const QString& message) {
    DesktopNotification n;
    n.appName = QCoreApplication::applicationName();
    n.icon = ICON;
    n.summary = title;
    // The texts are the user's own: a server that reads markup must show them as typed.
    n.body = _service->readsBodyMarkup() ? message.toHtmlEscaped() : message;
    n.actions = {DEFAULT_ACTION, _actionLabel};
    n.hints.insert(QStringLiteral("urgency"), QVariant::fromValue(URGENCY));
    n.timeout = TIMEOUT;
    _service->notify(
        n, [this](quint32 id) { sent(id); }, [this](const QString& error) { failed(error); });
}

bool DesktopNotifier::isCurrent(quint32 id) const {
    return std::find(_current.begin(), _current.end(), id) != _current.end();
}

void DesktopNotifier::sent(quint32 id) {
    forget(id); // a server that hands an id out again has closed its first use
    _current.push_back(id);
    if (_current.size() > MAX_CURRENT)
        _current.pop_front();
}

void DesktopNotifier::failed(const QString& error) {
    if (_failureLogged)
        return;
    _failureLogged = true;
    _log(QStringLiteral("Cannot show a desktop notification: ") + error);
}

void DesktopNotifier::actionInvoked(quint32 id, const QString& actionKey) {
    if (actionKey == DEFAULT_ACTION && isCurrent(id))
        _clicked();
}

void DesktopNotifier::forget(quint32 id) {
    _current.erase(std::remove(_current.begin(), _current.end(), id), _current.end());
}
