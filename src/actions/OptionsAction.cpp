/*
 * Opens the options dialog modally and passes it the host and the choosers this action holds.
 */
#include "OptionsAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "options/OptionsDialog.h"

OptionsAction::OptionsAction(CommandHost& host, OptionsChoosers choosers, QObject* parent)
    : VeskalAction(parent), _host(host), _choosers(std::move(choosers)) {
    Helper::setBasicActionValues(*this, QStringLiteral("options"), host.getNls());
}

void OptionsAction::actionPerformed() {
    OptionsDialog dialog(_host, _choosers);
    dialog.exec();
}
