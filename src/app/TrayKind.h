#pragma once
// Which kind of tray Qt puts the program's icon in. Qt decides once, as the icon is made:
// on X11 it registers a StatusNotifierItem on the session bus when a StatusNotifier watcher
// with a host (a panel that shows such items) is there, and embeds the icon the XEmbed way
// otherwise; on Wayland the item is always on D-Bus. Its notifications follow: Qt's own
// balloon at an embedded icon, a desktop notification (org.freedesktop.Notifications) for an
// item on D-Bus.
#include <QDBusConnection>

enum class TrayKind {
    Embedded,           // XEmbed icon, or no D-Bus tray at all: Qt shows its own balloons
    StatusNotifierItem, // icon on D-Bus: notifications are the desktop's
};

// The choice Qt makes right now for a new tray icon, asked the way Qt asks.
TrayKind qtTrayKind();
// Whether a StatusNotifier watcher on the bus reports a registered host.
bool statusNotifierHostRegistered(const QDBusConnection& bus);
