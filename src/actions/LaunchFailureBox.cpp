/*
 * Runs a launch callback and turns any std::exception it throws into an error box over the main
 * window.
 */
#include "LaunchFailureBox.h"

#include "CommandHost.h"
#include "app/Prompts.h"
#include "model/ExceptionHandler.h"
#include "utils/core/Nls.h"

void LaunchFailureBox::run(CommandHost& host, const QString& titleKey, const std::function<void()>& launch) {
    try {
        launch();
    } catch (const std::exception& failure) {
        // Only the message part of the description is used, and a missing message shows as "null".
        const auto message = ExceptionHandler::describe(failure).second;
        host.prompts().message(host.mainWindow(), host.getNls().get(titleKey),
                               QStringLiteral("Exception: ") + message.value_or(QStringLiteral("null")),
                               Prompts::Kind::Error);
    }
}
