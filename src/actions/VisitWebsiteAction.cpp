/*
 * Opens the site address in the browser through the host's launcher.
 */
#include "VisitWebsiteAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "LaunchFailureBox.h"
#include "model/Constants.h"
#include "utils/DesktopLauncher.h"

#include <QUrl>

VisitWebsiteAction::VisitWebsiteAction(CommandHost& host, QObject* parent) : VeskalAction(parent), _host(host) {
    Helper::setBasicActionValues(*this, QStringLiteral("visitwebsite"), host.getNls());
}

void VisitWebsiteAction::actionPerformed() {
    // The address is parsed in strict mode, and the launch runs inside LaunchFailureBox::run
    // together with the "visitwebsite-tooltip" key.
    LaunchFailureBox::run(_host, QStringLiteral("visitwebsite-tooltip"),
                          [this] { _host.launcher().browse(QUrl(Constants::WEBSITE_ADDRESS, QUrl::StrictMode)); });
}
