/*
 * Converts between an item's stored text and the raw text of the QTextDocument that edits it, and
 * splices each edit back into the stored form. update finds the changed span by common prefix and
 * suffix of the old and new document text, maps both ends to stored positions, and replaces that
 * stored span with the inserted text, its breaks made LF. keepBreaksApart then repairs both seams.
 */
#include "PlainTextMirror.h"

namespace {

bool isDocumentBreak(QChar c) { return c == QChar::ParagraphSeparator; }

// Typed breaks: paragraph separators, and line separators (Shift+Return), stored as LF.
QString toStored(QStringView inserted) {
    QString out = inserted.toString();
    for (QChar& c : out) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return out;
}

} // namespace

PlainTextMirror::PlainTextMirror(const QString& stored) : _stored(stored), _document(documentForm(stored)) {}

// Example: "a\r\nb\rc" becomes "a¶b¶c" (¶ for U+2029). CR LF is skipped as one break, and a lone
// CR, an LF and a U+2029 each make one.
QString PlainTextMirror::documentForm(const QString& stored) {
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        if (c == u'\r') {
            if (i + 1 < stored.size() && stored.at(i + 1) == u'\n')
                ++i;
            out += QChar(QChar::ParagraphSeparator);
        } else if (c == u'\n' || isDocumentBreak(c)) {
            out += QChar(QChar::ParagraphSeparator);
        } else {
            out += c;
        }
    }
    return out;
}

qsizetype PlainTextMirror::storedIndexOf(qsizetype pos) const {
    qsizetype i = 0;
    for (qsizetype unit = 0; unit < pos && i < _stored.size(); ++unit) {
        // CR LF is one character of the document.
        if (_stored.at(i) == u'\r' && i + 1 < _stored.size() && _stored.at(i + 1) == u'\n')
            ++i;
        ++i;
    }
    return i;
}

// Example: stored "x\r" with an LF typed at the end gives "x\r\n", which reads as one break where
// there were two, so the CR becomes LF. The walk goes on leftward, so each CR of a run before the
// LF is turned too.
void PlainTextMirror::keepBreaksApart(qsizetype at) {
    // Each CR made LF may now follow a lone CR of its own.
    for (qsizetype i = at; i > 0 && i < _stored.size() && _stored.at(i - 1) == u'\r' && _stored.at(i) == u'\n'; --i)
        _stored[i - 1] = u'\n';
}

bool PlainTextMirror::update(const QString& document) {
    const qsizetype oldSize = _document.size();
    const qsizetype newSize = document.size();
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(oldSize, newSize);
    while (prefix < shorter && _document.at(prefix) == document.at(prefix))
        ++prefix;
    if (prefix == oldSize && prefix == newSize)
        return false;
    qsizetype suffix = 0;
    // Bounded by shorter - prefix so prefix and suffix never overlap. From "aa" to "aaa", prefix
    // is 2, suffix 0, and "a" is inserted at stored position 2.
    while (suffix < shorter - prefix && _document.at(oldSize - 1 - suffix) == document.at(newSize - 1 - suffix))
        ++suffix;

    const qsizetype from = storedIndexOf(prefix);
    const qsizetype to = storedIndexOf(oldSize - suffix);
    const QString inserted = toStored(QStringView(document).mid(prefix, newSize - suffix - prefix));
    _stored.replace(from, to - from, inserted);
    // Both seams of the splice join characters that were separate before.
    keepBreaksApart(from + inserted.size());
    keepBreaksApart(from);
    _document = document;
    return true;
}
