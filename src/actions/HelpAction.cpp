/*
 * Opens the help file through the desktop launcher; if the launch throws, an error box titled with
 * the "helpcontents-tooltip" text shows the failure.
 */
#include "HelpAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "LaunchFailureBox.h"
#include "model/Constants.h"
#include "utils/DesktopLauncher.h"

HelpAction::HelpAction(CommandHost& host, QObject* parent) : VeskalAction(parent), _host(host) {
    Helper::setBasicActionValues(*this, QStringLiteral("helpcontents"), host.getNls());
    // F1 works while the action's window is active (WindowShortcut), not across every window of
    // the application.
    setShortcut(QKeySequence(Qt::Key_F1));
    setShortcutContext(Qt::WindowShortcut);
}

void HelpAction::actionPerformed() {
    LaunchFailureBox::run(_host, QStringLiteral("helpcontents-tooltip"),
                          [this] { _host.launcher().open(Constants::HELP_FILE); });
}
