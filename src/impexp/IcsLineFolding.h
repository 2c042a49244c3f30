#pragma once
// Content lines of an iCalendar file and their folding (RFC 5545 3.1).
#include <QByteArray>

class IcsLineFolding {
public:
    // A folded line is at most this many octets, not counting its CR LF.
    static constexpr int MAX_LINE_OCTETS = 75;

    // Joins folded lines: a line break (CR LF or LF) followed by a blank or tab goes.
    static QByteArray unfold(const QByteArray& bytes);
    // Unfolded lines (ending in LF or CR LF) as folded lines ending in CR LF: every line at most
    // MAX_LINE_OCTETS octets, a continuation line starting with a blank, and no UTF-8 character
    // split between two lines.
    static QByteArray fold(const QByteArray& unfolded);
};
