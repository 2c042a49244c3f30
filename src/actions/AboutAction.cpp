/*
 * Shows the About dialog modally over the host's program; the command's texts come from the
 * "about" resource keys.
 */
#include "AboutAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "app/AboutDialog.h"

AboutAction::AboutAction(CommandHost& host, QObject* parent) : VeskalAction(parent), _host(host) {
    Helper::setBasicActionValues(*this, QStringLiteral("about"), host.getNls());
}

void AboutAction::actionPerformed() {
    AboutDialog dialog(_host);
    dialog.exec();
}
