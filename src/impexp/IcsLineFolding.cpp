/*
 * unfold joins folded lines back into one. fold splits the text at each LF and drops a CR before
 * it. foldLine then cuts every line into pieces of at most MAX_LINE_OCTETS octets, each ending in
 * CR LF.
 */
#include "IcsLineFolding.h"

#include <QByteArrayView>

namespace {

bool isUtf8Continuation(char c) { return (uchar(c) & 0xC0) == 0x80; }

void foldLine(QByteArrayView line, QByteArray& out) {
    qsizetype room = IcsLineFolding::MAX_LINE_OCTETS;
    while (line.size() > room) {
        qsizetype cut = room;
        // Backs up to the first byte of a UTF-8 character, which then opens the next piece, so no
        // multibyte character is split between lines.
        while (cut > 0 && isUtf8Continuation(line[cut]))
            --cut;
        if (cut == 0)
            cut = room; // no character starts within reach: not UTF-8, cut anywhere
        out += line.first(cut);
        out += "\r\n ";
        line = line.sliced(cut);
        // A 200-octet ASCII line becomes pieces of 75, 74 and 51 octets, and the last two follow a
        // leading blank.
        room = IcsLineFolding::MAX_LINE_OCTETS - 1; // after the leading blank
    }
    out += line;
    out += "\r\n";
}

} // namespace

QByteArray IcsLineFolding::unfold(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 2 < n && bytes[i + 1] == '\n' && (bytes[i + 2] == ' ' || bytes[i + 2] == '\t')) {
            // Together with the loop's ++i, this skips the CR, the LF and the blank at once.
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

QByteArray IcsLineFolding::fold(const QByteArray& unfolded) {
    QByteArray out;
    out.reserve(unfolded.size() + unfolded.size() / 32);
    qsizetype start = 0;
    while (start < unfolded.size()) {
        qsizetype end = unfolded.indexOf('\n', start);
        const qsizetype next = end < 0 ? unfolded.size() : end + 1;
        if (end < 0)
            end = unfolded.size();
        QByteArrayView line(unfolded.constData() + start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        foldLine(line, out);
        start = next;
    }
    return out;
}
