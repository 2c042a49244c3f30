#pragma once
// The error sink for failures the program survives: a trace on stderr, one line in the log
// file "veskal-log.txt" in the per-user directory, and a modal "Exception" box.
#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

class ExceptionHandler {
public:
    static inline const QString LOG_FILENAME = QStringLiteral("veskal-log.txt");

    // Shows a modal error box (title, text) on the GUI thread; may throw when it cannot.
    using Presenter = std::function<void(const QString& title, const QString& text)>;

    // Reports a failure: trace, log line "<type> - <message>", error box. A failure while
    // reporting ends the process with status 1 through the orderly exit.
    static void handle(const std::exception& failure);
    static void handle(const QString& typeName, const std::optional<QString>& message);
    // Reports whatever is being handled in the current catch block.
    static void handleCurrent();

    // Appends one line to the log, no box. Write failures are swallowed.
    static void log(const QString& text);
    // Closes the log; later lines are silently lost.
    static void closeLog();

    // The box shown by handle(); without one only the trace and the log line are written.
    static void setPresenter(Presenter presenter);

    // "<fixed English date>: <text>", without the line end.
    static QString logLine(const QDateTime& when, const QString& text);
    // The type name and message a report shows for any exception.
    static std::pair<QString, std::optional<QString>> describe(const std::exception& failure);

    // Forgets the log writer so the next use opens it again (tests use their own homes).
    static void resetForTests();

private:
    static void present(const QString& title, const QString& text);
};
