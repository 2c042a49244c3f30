/*
 * Keeps asking until the answer is either a cancel or a non-empty text.
 */
#include "SummaryPrompt.h"

#include "CommandHost.h"
#include "app/Prompts.h"
#include "utils/core/Nls.h"

std::optional<QString> SummaryPrompt::ask(CommandHost& host, const QString& title, const QString& label,
                                          const QString& initial) {
    for (;;) {
        const auto summary = host.prompts().input(host.mainWindow(), title, label, initial);
        // Cancel (no value) and any non-empty text, blanks included, end the loop. An empty answer
        // shows the error box and asks again, starting once more from the initial text.
        if (!summary || !summary->isEmpty())
            return summary;
        host.prompts().message(host.mainWindow(), title, host.getNls().get(QStringLiteral("no-text-entered-error")),
                               Prompts::Kind::Error);
    }
}
