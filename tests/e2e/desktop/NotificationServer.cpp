/*
 * Stands in for a desktop's notification server: Notify stores each notification under an id and
 * logs all its fields, while CloseNotification and click remove it and emit NotificationClosed.
 * click emits ActionInvoked first when the actions carry a "default" key. clickForeign registers a
 * notification of another program and clicks it, so the program under test receives signals for an
 * id it never created. Ids come from incrementing _lastId.
 */
#include "NotificationServer.h"

#include "EventLog.h"

#include <QDBusMetaType>

namespace {
// Reasons a notification closed.
constexpr uint DISMISSED = 2;
constexpr uint CLOSED_BY_CALL = 3;

bool hasDefault(const QStringList& actions) {
    // Pairs of key and label.
    for (int i = 0; i + 1 < actions.size(); i += 2) {
        if (actions[i] == QLatin1String("default"))
            return true;
    }
    return false;
}
} // namespace

QStringList NotificationServer::GetCapabilities() {
    // Like most desktops' servers, it reads markup in the body.
    return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
}

QString NotificationServer::GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    vendor = QStringLiteral("Veskal tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("Stand-in notification server");
}

uint NotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                const QString& summary, const QString& body, const QStringList& actions,
                                const QVariantMap& hints, int expireTimeout) {
    // A replacement id is reused only while that notification is still shown; replacing id 5 after
    // it has closed gets a new id instead.
    const uint id = replacesId != 0 && _shown.count(replacesId) ? replacesId : ++_lastId;
    _shown[id] = {appName, actions};
    // Each hint with its D-Bus type: the protocol fixes the types of the hints it defines.
    QStringList hintTexts;
    for (auto it = hints.begin(); it != hints.end(); ++it) {
        const QVariant& value = it.value();
        // Byte-valued hints are printed as numbers, and each hint is tagged with its D-Bus
        // signature, such as y for a byte.
        const QString text = value.metaType() == QMetaType::fromType<uchar>() ? QString::number(value.value<uchar>())
                                                                               : value.toString();
        hintTexts << it.key() + QLatin1Char('(') + QLatin1String(QDBusMetaType::typeToSignature(value.metaType()))
                + QStringLiteral("):") + text;
    }
    EventLog::write(QStringLiteral("notify id=%1 app=%2 icon=%3 timeout=%4 actions=%5 hints=%6 summary=%7 body=%8")
                        .arg(id)
                        .arg(EventLog::escaped(appName), EventLog::escaped(appIcon))
                        .arg(expireTimeout)
                        .arg(EventLog::escaped(actions.join(QLatin1Char('|'))), hintTexts.join(QLatin1Char(',')),
                             EventLog::escaped(summary), EventLog::escaped(body)));
    return id;
}

void NotificationServer::CloseNotification(uint id) {
    // A signal is emitted only when the id was shown, so closing an unknown or already closed id
    // is silent.
    if (_shown.erase(id))
        emit NotificationClosed(id, CLOSED_BY_CALL);
}

bool NotificationServer::click(uint id) {
    auto it = _shown.find(id);
    if (it == _shown.end()) {
        EventLog::write(QStringLiteral("click id=%1 unknown").arg(id));
        return false;
    }
    const bool withDefault = hasDefault(it->second.actions);
    // The entry is erased before the signals go out, so a handler calling CloseNotification finds
    // nothing and causes no second close signal.
    _shown.erase(it);
    if (withDefault)
        emit ActionInvoked(id, QStringLiteral("default"));
    emit NotificationClosed(id, DISMISSED);
    EventLog::write(QStringLiteral("click id=%1 %2").arg(id).arg(withDefault ? "default" : "closed"));
    return withDefault;
}

uint NotificationServer::clickForeign() {
    const uint id = ++_lastId;
    _shown[id] = {QStringLiteral("Another program"), {QStringLiteral("default"), QStringLiteral("Open")}};
    EventLog::write(QStringLiteral("foreign id=%1").arg(id));
    click(id);
    return id;
}
