/*
 * Turns stored XML into an XmlNode tree with a hand-written recursive descent parser. parse
 * decodes bytes as UTF-8, rewrites CR line ends as LF, and hands the result to a Parser that moves
 * a single cursor, _pos, through it. document handles what surrounds the root, element reads a
 * start tag and calls content, and content calls element again for each child, so the recursion is
 * bounded by MAX_DEPTH. Names and text runs are taken as views into the normalised string, which
 * must outlive the Parser. Every error goes through fail, which turns _pos into a line and column
 * and throws LoadFailure.
 */
#include "XmlTree.h"

#include "utils/core/Failure.h"

#include <QSet>
#include <QStringDecoder>

namespace {

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// XML 1.0 (fifth edition) name characters; any surrogate code unit is taken as part of a
// supplementary character and allowed.
bool isNameStart(char16_t c) {
    // The first test settles ASCII code units; the long range list is reached only from 0x80 up.
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':';
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':'
           || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
           || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D
           || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xDFFF)
           || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

bool isNameChar(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
               || c == u':' || c == u'-' || c == u'.';
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

class Parser {
public:
    explicit Parser(const QString& text) : _s(text) {}

    XmlNode document() {
        if (peek() == 0xFEFF)
            ++_pos;
        // The declaration is recognised only when "<?xml" is followed by a blank or '?', so
        // "<?xml-stylesheet ...?>" is left to skipMisc as an ordinary processing instruction. The
        // bound check keeps at(_pos + 5) inside the text, and the declaration's content is not
        // examined.
        if (lookingAt(u"<?xml") && _pos + 5 < size() && (isSpace(at(_pos + 5)) || at(_pos + 5) == u'?'))
            skipPast(u"?>", "XML declaration");
        skipMisc();
        if (atEnd())
            fail("no root element");
        if (peek() != u'<')
            fail("text before the root element");
        // Reading the root consumes its whole subtree; anything left after it other than comments,
        // processing instructions and white space is an error.
        XmlNode root = element(1);
        skipMisc();
        if (!atEnd())
            fail(peek() == u'<' ? "more than one root element" : "text after the root element");
        return root;
    }

private:
    qsizetype size() const { return _s.size(); }
    bool atEnd() const { return _pos >= size(); }
    char16_t at(qsizetype i) const { return _s[i].unicode(); }
    // Yields 0 at the end, so callers that must tell a real NUL from the end test atEnd first, as
    // content and attributeValue do.
    char16_t peek() const { return atEnd() ? char16_t(0) : at(_pos); }
    // The character after the next one (0 at the end).
    char16_t peekNext() const { return _pos + 1 < size() ? at(_pos + 1) : char16_t(0); }
    bool lookingAt(std::u16string_view what) const {
        return QStringView(_s).mid(_pos).startsWith(QStringView(what.data(), qsizetype(what.size())));
    }

    [[noreturn]] void fail(const char* what) const { fail(QString::fromLatin1(what)); }
    [[noreturn]] void fail(const QString& what) const {
        // Line ends are normalised to LF before parsing, so lines are easy to count.
        qsizetype line = 1, lineStart = 0;
        const qsizetype end = std::min(_pos, size());
        for (qsizetype i = 0; i < end; ++i) {
            if (at(i) == u'\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        throw LoadFailure(QStringLiteral("Malformed XML at line %1, column %2: %3")
                              .arg(line)
                              .arg(end - lineStart + 1)
                              .arg(what));
    }

    void expect(char16_t c, const char* context) {
        if (atEnd())
            fail(QStringLiteral("unexpected end of input in %1").arg(QLatin1String(context)));
        if (peek() != c)
            fail(QStringLiteral("'%1' expected in %2").arg(QChar(c)).arg(QLatin1String(context)));
        ++_pos;
    }

    // Reports whether any white space was skipped; element uses this to refuse attributes written
    // without a blank between them, as in <a x="1"y="2">.
    bool skipSpace() {
        const qsizetype start = _pos;
        while (!atEnd() && isSpace(peek()))
            ++_pos;
        return _pos > start;
    }

    // Moves past the next occurrence of the terminator; returns what stood before it.
    QStringView skipPast(std::u16string_view terminator, const char* context) {
        const QStringView term(terminator.data(), qsizetype(terminator.size()));
        // When the terminator is missing, the cursor is moved to the end first, so the error
        // reports the position of the end of input. The view that is returned points into the
        // normalised text.
        const qsizetype found = _s.indexOf(term, _pos);
        if (found < 0) {
            _pos = size();
            fail(QStringLiteral("unexpected end of input in %1").arg(QLatin1String(context)));
        }
        const QStringView inside = QStringView(_s).mid(_pos, found - _pos);
        _pos = found + term.size();
        return inside;
    }

    QStringView nameView(const char* context) {
        const qsizetype start = _pos;
        if (atEnd())
            fail(QStringLiteral("unexpected end of input in %1").arg(QLatin1String(context)));
        if (!isNameStart(peek()))
            fail(QStringLiteral("name expected in %1").arg(QLatin1String(context)));
        while (!atEnd() && isNameChar(peek()))
            ++_pos;
        return QStringView(_s).mid(start, _pos - start);
    }

    // A document repeats a few names over and over: each is made once and shared.
    QString name(const char* context) {
        const QStringView view = nameView(context);
        // Sizes are compared first, then characters. A match returns the stored QString, so
        // repeated tag names share one implicitly shared string. Only the first 64 distinct names
        // are stored, which bounds this search; any later new name is built afresh each time it
        // occurs.
        for (const QString& known : _names) {
            if (known.size() == view.size() && QStringView(known) == view)
                return known;
        }
        QString made = view.toString();
        if (_names.size() < MAX_SHARED_NAMES)
            _names.append(made);
        return made;
    }

    // Comments, processing instructions and white space outside the root.
    void skipMisc() {
        // Loops until none of the three forms starts at the cursor. A DOCTYPE is refused outright,
        // so no internal subset or entity declaration is ever read.
        for (;;) {
            skipSpace();
            if (lookingAt(u"<!--"))
                comment();
            else if (lookingAt(u"<?"))
                processingInstruction();
            else if (lookingAt(u"<!DOCTYPE"))
                fail("DOCTYPE is not allowed");
            else
                return;
        }
    }

    void comment() {
        _pos += 4;
        // Everything up to the first "-->" is skipped without being examined.
        skipPast(u"-->", "comment");
    }

    void processingInstruction() {
        _pos += 2;
        const QString target = name("processing instruction");
        // The whole target is compared without regard to case, so "<?XML ...?>" after the start is
        // refused while "xml-stylesheet" passes.
        if (target.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
            fail("XML declaration not at the start");
        skipPast(u"?>", "processing instruction");
    }

    // A reference after '&': appends its character(s) to out.
    void reference(QString& out) {
        const qsizetype amp = _pos;
        ++_pos;
        if (peek() == u'#') {
            ++_pos;
            int base = 10;
            // Only a lowercase 'x' selects hexadecimal; in "&#X41;" the 'X' fails as a bad digit.
            if (peek() == u'x') {
                base = 16;
                ++_pos;
            }
            char32_t code = 0;
            int digits = 0;
            for (; !atEnd() && peek() != u';'; ++_pos) {
                const char16_t c = peek();
                int d = -1;
                if (c >= u'0' && c <= u'9')
                    d = c - u'0';
                else if (base == 16 && c >= u'a' && c <= u'f')
                    d = c - u'a' + 10;
                else if (base == 16 && c >= u'A' && c <= u'F')
                    d = c - u'A' + 10;
                if (d < 0)
                    fail("bad character reference");
                code = code * base + d;
                // Checking after each digit keeps code at most 0x10FFFF before the next multiply,
                // so code * 16 + 15 cannot overflow char32_t. Example: "&#x41;" gives 4 * 16 + 1 =
                // 65, the letter A.
                if (code > 0x10FFFF)
                    fail("character reference out of range");
                ++digits;
            }
            // "&#" at the end fails here as end of input, and "&#;" fails on the digit count just
            // below. Code 0 passes, which is how the writer's "&#x0;" loads.
            expect(u';', "character reference");
            if (digits == 0)
                fail("bad character reference");
            if (code >= 0xD800 && code <= 0xDFFF)
                fail("character reference to a surrogate");
            // A code above 0xFFFF becomes a surrogate pair of two UTF-16 units.
            out += QString::fromUcs4(&code, 1);
            return;
        }
        const qsizetype start = _pos;
        while (!atEnd() && isNameChar(peek()))
            ++_pos;
        const QStringView entity = QStringView(_s).mid(start, _pos - start);
        expect(u';', "entity reference");
        if (entity == u"amp")
            out += u'&';
        else if (entity == u"lt")
            out += u'<';
        else if (entity == u"gt")
            out += u'>';
        else if (entity == u"quot")
            out += u'"';
        else if (entity == u"apos")
            out += u'\'';
        else {
            // The cursor goes back to the '&', so the error points at the start of the reference
            // and not past its ';'.
            _pos = amp;
            fail(QStringLiteral("undefined entity &%1;").arg(entity));
        }
    }

    QString attributeValue() {
        const char16_t quote = peek();
        if (quote != u'"' && quote != u'\'')
            fail(atEnd() ? "unexpected end of input in a start tag" : "quoted attribute value expected");
        ++_pos;
        QString value;
        // Characters are copied one at a time, tabs and line ends included, so the value is
        // exactly what was written apart from references. Only the opening quote ends the value,
        // so the other quote may appear inside it.
        for (;;) {
            if (atEnd())
                fail("unexpected end of input in an attribute value");
            const char16_t c = peek();
            if (c == quote) {
                ++_pos;
                return value;
            }
            if (c == u'<')
                fail("'<' in an attribute value");
            if (c == u'&')
                reference(value);
            else {
                value += QChar(c);
                ++_pos;
            }
        }
    }

    static bool isDuplicate(const XmlNode& node, QSet<QString>& seen, const QString& key) {
        constexpr qsizetype FEW = 8;
        // Below eight attributes, a scan of the list is cheap. From then on, the set is filled
        // once from the attributes read so far, and each new key is tested against it and
        // inserted. The caller appends the key right after, so the set and the list stay in step.
        // Example: for the ninth attribute the set is empty, so it is loaded with the eight
        // existing names before the test.
        if (node.attributes.size() < FEW)
            return node.attribute(key).has_value();
        if (seen.isEmpty()) {
            for (const auto& attribute : node.attributes)
                seen.insert(attribute.first);
        }
        if (seen.contains(key))
            return true;
        seen.insert(key);
        return false;
    }

    // An element starting at '<'; depth counts the root as 1.
    XmlNode element(int depth) {
        // The test comes before anything is consumed, which bounds the recursion through content.
        // The root is depth 1, so an element at depth 33 fails.
        if (depth > XmlTree::MAX_DEPTH)
            fail(QStringLiteral("elements nested deeper than %1").arg(XmlTree::MAX_DEPTH));
        ++_pos;
        XmlNode node;
        node.name = name("a start tag");
        // Names seen so far, once there are more than a few: a look-up among all of them for
        // every new one would make a tag with thousands of attributes take minutes.
        QSet<QString> seen;
        for (;;) {
            const bool spaced = skipSpace();
            if (atEnd())
                fail(QStringLiteral("unexpected end of input in the start tag of <%1>").arg(node.name));
            // "/>" ends an empty element at once: content is not called and text stays empty.
            if (peek() == u'/' && peekNext() == u'>') {
                _pos += 2;
                return node;
            }
            if (peek() == u'>') {
                ++_pos;
                break;
            }
            // An attribute needs white space before it; without it, as right after a closing
            // quote, the tag is refused.
            if (!spaced)
                fail(QStringLiteral("bad start tag of <%1>").arg(node.name));
            QString key = name("a start tag");
            skipSpace();
            expect(u'=', "an attribute");
            skipSpace();
            QString value = attributeValue();
            // The test runs after the value is read, so a duplicate is reported with the cursor
            // past that value.
            if (isDuplicate(node, seen, key))
                fail(QStringLiteral("duplicate attribute %1").arg(key));
            node.attributes.append({std::move(key), std::move(value)});
        }
        content(node, depth);
        return node;
    }

    // White space between child elements is not kept: it means nothing there, and the
    // indentation of a large file would otherwise cost one string per element. So white
    // space is held back until it is clear whether the element has children.
    void content(XmlNode& node, int depth) {
        // A blank run seen before any child or text waits here as a view. appendText puts it in
        // front of the next real text, and the start of a child drops it.
        QStringView heldSpace;
        const auto appendText = [&](QStringView text) {
            if (!heldSpace.isEmpty()) {
                node.text += heldSpace;
                heldSpace = {};
            }
            node.text += text;
        };
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("unexpected end of input inside <%1>").arg(node.name));
            const char16_t c = peek();
            if (c == u'<') {
                const char16_t next = peekNext();
                if (next == u'/') {
                    _pos += 2;
                    const QStringView endName = nameView("an end tag");
                    // The end tag's name is compared as a view, so no string is made for it.
                    if (endName != node.name)
                        fail(QStringLiteral("end tag </%1> does not match <%2>").arg(endName, node.name));
                    skipSpace();
                    expect(u'>', "an end tag");
                    // A leaf that held only white space keeps it: "<a>  </a>" ends with text "  ".
                    // When the element has children, the held space is dropped.
                    if (node.children.empty())
                        appendText({});
                    return;
                }
                if (next != u'!' && next != u'?') {
                    heldSpace = {};
                    node.children.push_back(element(depth + 1));
                } else if (lookingAt(u"<!--"))
                    comment();
                else if (lookingAt(u"<![CDATA[")) {
                    // Nine is the length of "<![CDATA["; the section's content is added as text
                    // without any reference decoding.
                    _pos += 9;
                    appendText(skipPast(u"]]>", "CDATA"));
                }
                else if (next == u'?')
                    processingInstruction();
                else
                    fail("markup declarations are not allowed");
            } else if (c == u'&') {
                // Held space is flushed first so it stays in front of the referenced character:
                // "<a> &amp;</a>" has text " &".
                appendText({});
                reference(node.text);
            } else {
                // The run of plain characters up to the next markup or reference, in one go.
                const qsizetype start = _pos;
                const char16_t* const text = reinterpret_cast<const char16_t*>(_s.utf16());
                const qsizetype end = size();
                bool blank = true;
                qsizetype i = _pos;
                for (; i < end; ++i) {
                    const char16_t d = text[i];
                    // Markup, references and white space all lie at or below '>'.
                    if (d > u'>') {
                        blank = false;
                        continue;
                    }
                    if (d == u'<' || d == u'&')
                        break;
                    // "]]>" is refused even in plain text, and the cursor is set to the '>' so the
                    // error points there. The i >= 2 test keeps the look-back inside the string.
                    if (d == u'>' && i >= 2 && text[i - 1] == u']' && text[i - 2] == u']') {
                        _pos = i;
                        fail("']]>' in text");
                    }
                    // Raw control characters are not XML white space, so a NUL, for example, makes
                    // the run non-blank and is kept.
                    if (blank && !isSpace(d))
                        blank = false;
                }
                _pos = i;
                const QStringView run = QStringView(_s).mid(start, _pos - start);
                // Example: "<a>\n  <b/>\n</a>" holds "\n  ", drops it at <b>, then drops the final
                // "\n" because a child exists, which leaves the text empty. A second blank run
                // while there is still no child, as after a comment, is added together with the
                // held one.
                if (!blank)
                    appendText(run);
                else if (node.children.empty() && node.text.isEmpty() && heldSpace.isEmpty())
                    heldSpace = run;
                else if (node.children.empty())
                    appendText(run);
            }
        }
    }

    static constexpr qsizetype MAX_SHARED_NAMES = 64;

    // Held by reference and not copied: the views handed out by skipPast and nameView point into
    // this string.
    const QString& _s;
    qsizetype _pos = 0;
    QList<QString> _names;
};

// The XML end-of-line rule: CR LF and lone CR become LF before parsing.
QString normaliseLineEnds(const QString& text) {
    // Text without any CR is returned as it is.
    if (!text.contains(u'\r'))
        return text;
    QString out = text;
    // CR LF must be replaced first, or each pair would become two LFs. Example: "a\r\r\nb" becomes
    // "a\r\nb" and then "a\n\nb", two line ends, which is how XML reads them. References such as
    // "&#x0D;" are decoded later, so they still produce a CR.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

} // namespace

XmlNode XmlTree::parse(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(bytes);
    return parse(text);
}

XmlNode XmlTree::parse(const QString& text) {
    const QString normalised = normaliseLineEnds(text);
    // The normalised string lives until document returns, which the Parser's views into it
    // require.
    return Parser(normalised).document();
}
