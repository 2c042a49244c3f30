/*
 * The quit command: its texts come from the "quitui" entries, and running it asks the host to exit
 * with the OK status.
 */
#include "QuitUIAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "model/Constants.h"

QuitUIAction::QuitUIAction(CommandHost& host, QObject* parent) : VeskalAction(parent), _host(host) {
    Helper::setBasicActionValues(*this, QStringLiteral("quitui"), host.getNls());
}

void QuitUIAction::actionPerformed() { _host.exitProgram(Constants::EXIT_OK); }
