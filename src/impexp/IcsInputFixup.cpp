#include "IcsInputFixup.h"

#include "IcsLineFolding.h"

#include <QRegularExpression>
#include <vector>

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

// The value with the backslash dropped before every character but those of the text escapes
// "\\", "\;", "\,", "\n" and "\N". A lone backslash at the end stays (libical drops it).
QByteArray withoutUnknownEscapes(QByteArrayView value) {
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[i + 1];
            if (next == '\\' || next == ';' || next == ',' || next == 'n' || next == 'N')
                out += '\\';
            out += next;
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

// A mark that occurs nowhere in the text, found in one pass: "~veskal-keep~", else
// "~veskal-keep-N~" with the smallest N that does not occur.
QByteArray freeMark(const QByteArray& text) {
    static const QByteArray STEM = QByteArrayLiteral("~veskal-keep");
    bool plainTaken = false;
    std::vector<qint64> numbers;
    for (qsizetype at = text.indexOf(STEM); at >= 0; at = text.indexOf(STEM, at + 1)) {
        qsizetype i = at + STEM.size();
        if (i < text.size() && text[i] == '~') {
            plainTaken = true;
        } else if (i < text.size() && text[i] == '-') {
            // Only the digits of a number as it would be written: no sign, no leading zero.
            const qsizetype digits = ++i;
            qint64 n = 0;
            while (i < text.size() && i - digits < 15 && text[i] >= '0' && text[i] <= '9')
                n = n * 10 + (text[i++] - '0');
            if (i > digits && i < text.size() && text[i] == '~' && text[digits] != '0')
                numbers.push_back(n);
        }
    }
    if (!plainTaken)
        return STEM + '~';
    // Of the numbers 1 to count + 1, one is free.
    std::vector<bool> taken(numbers.size() + 2, false);
    for (const qint64 n : numbers)
        if (n < qint64(taken.size()))
            taken[std::size_t(n)] = true;
    std::size_t n = 1;
    while (taken[n])
        ++n;
    return STEM + '-' + QByteArray::number(quint64(n)) + '~';
}

} // namespace

IcsInputFixup::Prepared IcsInputFixup::apply(const QByteArray& bytes) {
    const QByteArray unfolded = IcsLineFolding::unfold(bytes);
    // Dropping backslashes from values could join the mark's text, so the mark is one that
    // does not occur even without any backslash.
    const QByteArray mark = freeMark(QByteArray(unfolded).removeIf([](char c) { return c == '\\'; }));

    Prepared prepared;
    prepared.keepMark = QString::fromLatin1(mark);
    QByteArray& out = prepared.bytes;
    out.reserve(unfolded.size() + 64);
    int open = 0;
    qsizetype start = 0;
    while (start < unfolded.size()) {
        qsizetype end = unfolded.indexOf('\n', start);
        end = end < 0 ? unfolded.size() : end + 1;
        const QByteArrayView line(unfolded.constData() + start, end - start);
        const QByteArrayView ending = line.endsWith("\r\n") ? line.last(2) : line.endsWith('\n') ? line.last(1) : QByteArrayView();
        const QByteArrayView content = line.chopped(ending.size());
        // Generous with BEGIN (blanks around the name, byte-order marks ahead of it, as libical
        // skips one at the start), strict with END (only where a value follows, as a line
        // without one is no property to libical and closes nothing), so that libical never
        // nests deeper than counted.
        QByteArrayView unmarked = content;
        while (unmarked.startsWith(BYTE_ORDER_MARK))
            unmarked = unmarked.sliced(BYTE_ORDER_MARK.size());
        const QByteArrayView name = nameOf(content);
        if (nameOf(unmarked).trimmed().compare("BEGIN", Qt::CaseInsensitive) == 0)
            prepared.nesting = std::max(prepared.nesting, ++open);
        else if (name.compare("END", Qt::CaseInsensitive) == 0 && name.size() < content.size() && open > 0)
            --open;
        const qsizetype valueStart = textValueStart(content);
        if (isBareDateTimeTrigger(content)) {
            out += "TRIGGER;VALUE=DATE-TIME";
            out += line.sliced(7);
        } else if (valueStart >= 0) {
            const QByteArray value = withoutUnknownEscapes(content.sliced(valueStart));
            const bool blankEnd = !value.isEmpty() && isBlank(value.back());
            out += content.first(valueStart);
            if (value.isEmpty() || isBlank(value.front()) || blankEnd)
                out += mark;
            out += value;
            if (blankEnd)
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
