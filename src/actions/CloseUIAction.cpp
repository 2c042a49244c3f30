/*
 * Command that hides the main window to the tray through the host's closeToTray, which by default
 * just hides it.
 */
#include "CloseUIAction.h"

#include "CommandHost.h"
#include "Helper.h"

CloseUIAction::CloseUIAction(CommandHost& host, QObject* parent) : VeskalAction(parent), _host(host) {
    Helper::setBasicActionValues(*this, QStringLiteral("closeui"), host.getNls());
}

void CloseUIAction::actionPerformed() { _host.closeToTray(); }
