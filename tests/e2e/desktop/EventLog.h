#pragma once
// What the stand-in desktop saw, one event per line on standard output, for the test script
// to wait for. Line breaks inside a value are written as "\n".
#include <QString>

namespace EventLog {
void write(const QString& line);
QString escaped(const QString& value);
} // namespace EventLog
