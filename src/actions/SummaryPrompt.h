#pragma once
// Asks for an item's summary in an input box owned by the main window, again after an error
// box while the answer is empty; blanks alone count as a summary (nothing is trimmed).
#include <QString>
#include <optional>

class CommandHost;

class SummaryPrompt {
public:
    // The entered summary, or none when the box was cancelled.
    static std::optional<QString> ask(CommandHost& host, const QString& title, const QString& label,
                                      const QString& initial);
};
