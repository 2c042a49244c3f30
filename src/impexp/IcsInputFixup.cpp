#include "IcsInputFixup.h"

#include <QRegularExpression>

namespace {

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
    if (line.size() < 8 || qstrnicmp(line.data(), "TRIGGER", 7) != 0 || (line[7] != ':' && line[7] != ';'))
        return false;
    const QString text = QString::fromLatin1(line);
    const auto m = re.match(text);
    return m.hasMatch() && !m.captured(1).contains(QStringLiteral("VALUE="), Qt::CaseInsensitive);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the value of a SUMMARY or DESCRIPTION line starts (after the first colon outside a
// quoted parameter value); -1 for other lines.
qsizetype textValueStart(QByteArrayView line) {
    qsizetype nameEnd = 0;
    while (nameEnd < line.size() && line[nameEnd] != ';' && line[nameEnd] != ':')
        ++nameEnd;
    const QByteArrayView name = line.first(nameEnd);
    if (name.compare("SUMMARY", Qt::CaseInsensitive) != 0 && name.compare("DESCRIPTION", Qt::CaseInsensitive) != 0)
        return -1;
    bool quoted = false;
    for (qsizetype i = nameEnd; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i + 1;
    }
    return -1;
}

} // namespace

IcsInputFixup::Prepared IcsInputFixup::apply(const QByteArray& bytes) {
    const QByteArray unfolded = unfold(bytes);
    QByteArray mark = "~veskal-keep~";
    for (int n = 1; unfolded.contains(mark); ++n)
        mark = "~veskal-keep-" + QByteArray::number(n) + '~';

    QByteArray out;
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
    return {out, QString::fromLatin1(mark)};
}

QString IcsInputFixup::restore(const QString& value, const QString& keepMark) {
    return value.startsWith(keepMark) ? value.sliced(keepMark.size()) : value;
}
