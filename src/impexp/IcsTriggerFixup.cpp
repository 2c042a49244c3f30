/*
 * Unfolds the bytes, then copies them line by line with each line's own ending. Only a TRIGGER
 * line whose value is a bare basic-form date-time without a VALUE parameter is rewritten, to carry
 * ";VALUE=DATE-TIME" right after the name.
 */
#include "IcsTriggerFixup.h"

#include <QRegularExpression>

namespace {

// Joins lines the same way as IcsLineFolding::unfold: a CR LF or LF followed by a blank or tab
// goes, and the blank goes with it.
QByteArray unfold(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 2 < n && bytes[i + 1] == '\n' && (bytes[i + 2] == ' ' || bytes[i + 2] == '\t')) {
            i += 2;
            continue;
        }
        if (c == '\n' && i + 1 < n && (bytes[i + 1] == ' ' || bytes[i + 1] == '\t')) {
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

// "TRIGGER" or "TRIGGER;params", a colon, a date-time in basic form with or without the Z.
bool isBareDateTimeTrigger(QByteArrayView line) {
    static const QRegularExpression re(QStringLiteral("^TRIGGER(;[^:]*)?:\\d{8}T\\d{6}Z?\\r?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    // A cheap check before the regex: the name must be exactly TRIGGER, so a line starting
    // "TRIGGERX:" fails here.
    if (line.size() < 8 || qstrnicmp(line.data(), "TRIGGER", 7) != 0 || (line[7] != ':' && line[7] != ';'))
        return false;
    const QString text = QString::fromLatin1(line);
    const auto m = re.match(text);
    return m.hasMatch() && !m.captured(1).contains(QStringLiteral("VALUE="), Qt::CaseInsensitive);
}

} // namespace

QByteArray IcsTriggerFixup::apply(const QByteArray& bytes) {
    const QByteArray unfolded = unfold(bytes);
    QByteArray out;
    out.reserve(unfolded.size() + 64);
    qsizetype start = 0;
    while (start < unfolded.size()) {
        qsizetype end = unfolded.indexOf('\n', start);
        end = end < 0 ? unfolded.size() : end + 1;
        const QByteArrayView line(unfolded.constData() + start, end - start);
        // Only the LF is cut off; a CR left in content is what the regex's optional CR allows.
        const QByteArrayView content = line.endsWith('\n') ? line.chopped(1) : line;
        if (isBareDateTimeTrigger(content)) {
            out += "TRIGGER;VALUE=DATE-TIME";
            // sliced(7) keeps any existing parameters, the value and the line ending, all placed
            // after the inserted parameter.
            out += line.sliced(7);
        } else {
            out += line;
        }
        start = end;
    }
    return out;
}
