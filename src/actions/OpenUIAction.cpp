/*
 * Command with the small program icon. It only sets the main window visible and neither raises nor
 * restores it.
 */
#include "OpenUIAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "utils/IconFactory.h"

OpenUIAction::OpenUIAction(CommandHost& host, QObject* parent) : VeskalAction(parent), _host(host) {
    setIcon(IconFactory::getInstance().getIcon(QStringLiteral("/resources/small_icon_16.gif")).toIcon());
    Helper::setBasicActionValues(*this, QStringLiteral("openui"), host.getNls());
}

void OpenUIAction::actionPerformed() { _host.mainWindow()->setVisible(true); }
