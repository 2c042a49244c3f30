/*
 * Writes each event line to standard output and flushes it immediately, so a script reading the
 * pipe sees it without delay.
 */
#include "EventLog.h"

#include <cstdio>

namespace EventLog {

void write(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString escaped(const QString& value) {
    QString out = value;
    // Backslashes are doubled first, so a literal backslash followed by n stays distinct from an
    // escaped line break.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return out;
}

} // namespace EventLog
