#include "IcsInputFixup.h"

#include "IcsLineFolding.h"

#include <QRegularExpression>

namespace {

// "TRIGGER" or "TRIGGER;params", a colon, a date-time in basic form with or without the Z.
bool isBareDateTimeTrigger(QByteArrayView line) {
    static const QRegularExpression re(QStringLiteral("^TRIGGER(;[^:]*)?:\\d{8}T\\d{6}Z?\\r?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    if (line.size() < 8 || qstrnicmp(line.data(), "TRIGGER", 7) != 0 || (line[7] != ':' && line[7] != ';'))
        return false;
    const QString text = QString::fromLatin1(line);
    const auto m = re.match(text);
    return m.hasMatch() && !m.captured(1).contains(QStringLiteral("VALUE="), Qt::CaseInsensitive);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView nameOf(QByteArrayView line) {
    qsizetype end = 0;
    while (end < line.size() && line[end] != ';' && line[end] != ':')
        ++end;
    return line.first(end);
}

// Where the value of a SUMMARY or DESCRIPTION line starts (after the first colon outside a
// quoted parameter value); -1 for other lines.
qsizetype textValueStart(QByteArrayView line) {
    const QByteArrayView name = nameOf(line);
    if (name.compare("SUMMARY", Qt::CaseInsensitive) != 0 && name.compare("DESCRIPTION", Qt::CaseInsensitive) != 0)
        return -1;
    bool quoted = false;
    for (qsizetype i = name.size(); i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i + 1;
    }
    return -1;
}

} // namespace

IcsInputFixup::Prepared IcsInputFixup::apply(const QByteArray& bytes) {
    const QByteArray unfolded = IcsLineFolding::unfold(bytes);
    QByteArray mark = "~veskal-keep~";
    for (int n = 1; unfolded.contains(mark); ++n)
        mark = "~veskal-keep-" + QByteArray::number(n) + '~';

    Prepared prepared;
    prepared.keepMark = QString::fromLatin1(mark);
    QByteArray& out = prepared.bytes;
    out.reserve(unfolded.size() + 64);
    qsizetype start = 0;
    while (start < unfolded.size()) {
        qsizetype end = unfolded.indexOf('\n', start);
        end = end < 0 ? unfolded.size() : end + 1;
        const QByteArrayView line(unfolded.constData() + start, end - start);
        const QByteArrayView ending = line.endsWith("\r\n") ? line.last(2) : line.endsWith('\n') ? line.last(1) : QByteArrayView();
        const QByteArrayView content = line.chopped(ending.size());
        const qsizetype valueStart = textValueStart(content);
        if (isBareDateTimeTrigger(content)) {
            out += "TRIGGER;VALUE=DATE-TIME";
            out += line.sliced(7);
        } else if (valueStart >= 0 && valueStart < content.size() &&
                   (isBlank(content[valueStart]) || isBlank(content.back()))) {
            out += content.first(valueStart);
            out += mark;
            out += content.sliced(valueStart);
            if (isBlank(content.back()))
                out += '\\';
            out += ending;
        } else {
            out += line;
        }
        start = end;
    }
    return prepared;
}

QString IcsInputFixup::restore(const QString& value, const QString& keepMark) {
    return value.startsWith(keepMark) ? value.sliced(keepMark.size()) : value;
}
