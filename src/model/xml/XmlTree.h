#pragma once
// Reader for the stored XML files. It accepts everything the writer can produce, which a
// strict XML 1.0 parser refuses: raw control characters, "&#x0;" and references to any code
// point. A single pasted control character must not make a file unloadable.
//
// Also accepted: an XML declaration, comments, processing instructions, CDATA, either quote
// for attributes, a leading byte-order mark. CR LF and lone CR in raw text read as LF.
// Attribute values are kept as written (no blank normalisation), as the writer wrote them.
// Refused (LoadFailure): DOCTYPE (no entity expansion), undefined entities, mismatched or
// unclosed tags, end of input inside markup, "<" in text or attribute values, duplicate
// attributes, more than one root, nesting deeper than MAX_DEPTH.
#include "XmlNode.h"

#include <QByteArray>
#include <QString>

class XmlTree {
public:
    static constexpr int MAX_DEPTH = 32;

    // Decodes the bytes in the platform's default encoding (UTF-8); malformed bytes become
    // the replacement character, as the stored files were always read.
    static XmlNode parse(const QByteArray& bytes);
    static XmlNode parse(const QString& text);
};
