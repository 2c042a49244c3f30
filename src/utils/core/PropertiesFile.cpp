/*
 * Reads properties text. logicalLines joins continuations and drops comments, parse splits each
 * line into key and value at the first unescaped separator, and unescape decodes backslash
 * sequences in both. load decodes the file as UTF-8, and for a repeated key the later line wins.
 */
#include "PropertiesFile.h"

#include "Failure.h"

#include <QFile>
#include <QStringDecoder>

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\f'; }

// Splits the text into logical lines: continuation lines joined, their leading blanks removed,
// blank and comment lines dropped.
QStringList logicalLines(QString text) {
    // Every line ending becomes '\n' before splitting.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines;
    QString current;
    bool continuing = false;
    for (const QString& raw : text.split(u'\n')) {
        int k = 0;
        while (k < raw.size() && isBlank(raw[k]))
            ++k;
        QString line = raw.mid(k);
        // Comment markers count only at the start of a line that does not continue another; a
        // continued line starting with '#' is kept as data.
        if (!continuing && (line.isEmpty() || line[0] == u'#' || line[0] == u'!'))
            continue;
        int slashes = 0;
        // An odd count of trailing backslashes means the last one escapes the line break; two
        // backslashes are a literal backslash and end the line.
        for (int j = line.size() - 1; j >= 0 && line[j] == u'\\'; --j)
            ++slashes;
        continuing = slashes % 2 == 1;
        // The continuation backslash is dropped, and the next line's leading blanks are already
        // stripped.
        current += continuing ? line.left(line.size() - 1) : line;
        if (!continuing) {
            lines << current;
            current.clear();
        }
    }
    // Text ending on a continuation still yields the line collected so far.
    if (continuing)
        lines << current;
    return lines;
}

QString unescape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        // A lone backslash at the very end is dropped.
        if (c != u'\\' || i + 1 >= s.size()) {
            if (c != u'\\')
                out += c;
            continue;
        }
        QChar e = s[++i];
        switch (e.unicode()) {
        case 't': out += u'\t'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 'f': out += u'\f'; break;
        case 'u': {
            bool ok = false;
            const uint code = s.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok || s.mid(i + 1, 4).size() != 4)
                throw FormatFailure(QStringLiteral("Malformed \\uxxxx encoding."));
            out += QChar(static_cast<char16_t>(code));
            i += 4;
            break;
        }
        default: out += e; break;
        }
    }
    return out;
}

} // namespace

QHash<QString, QString> PropertiesFile::parse(const QString& text) {
    QHash<QString, QString> result;
    for (const QString& line : logicalLines(text)) {
        int k = 0;
        bool escaped = false;
        while (k < line.size()) {
            const QChar c = line[k];
            if (escaped) {
                escaped = false;
            } else if (c == u'\\') {
                escaped = true;
            } else if (c == u'=' || c == u':' || isBlank(c)) {
                break;
            }
            ++k;
        }
        const QString key = line.left(k);
        int v = k;
        // Skips blanks, at most one separator, then blanks again, so both "a = b" and "a b" give
        // the value "b".
        while (v < line.size() && isBlank(line[v]))
            ++v;
        if (v < line.size() && (line[v] == u'=' || line[v] == u':'))
            ++v;
        while (v < line.size() && isBlank(line[v]))
            ++v;
        result.insert(unescape(key), unescape(line.mid(v)));
    }
    return result;
}

QHash<QString, QString> PropertiesFile::load(const QString& path) {
    QFile file(path);
    // The message is the path followed by Qt's error text in parentheses.
    if (!file.open(QIODevice::ReadOnly))
        throw IoFailure(path + QStringLiteral(" (") + file.errorString() + QStringLiteral(")"));
    QStringDecoder decoder(QStringDecoder::Utf8);
    return parse(decoder(file.readAll()));
}
