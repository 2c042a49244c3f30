/*
 * Maps object fields to XML element names and reads XmlNode trees strictly, throwing LoadFailure
 * on anything unexpected. Names convert both ways, and the to* functions turn a leaf element's
 * text into a value. listEntries and customFields check the shape of lists and of
 * custom-serialized entries. FieldReader checks a parent's children against the known element
 * names once, then hands out each child by name.
 */
#include "FieldMapping.h"

#include "utils/core/Failure.h"

#include <limits>

namespace FieldMapping {

namespace {

const QString DOLLAR_FORM = QStringLiteral("_DOLLAR_");

// Fields never carry attributes; references and class attributes are never written.
void requireNoAttributes(const XmlNode& node) {
    if (!node.attributes.isEmpty())
        throw LoadFailure(QStringLiteral("unexpected attribute %1 on <%2>").arg(node.attributes.front().first, node.name));
}

void requireLeaf(const XmlNode& leaf) {
    if (!leaf.children.empty())
        throw LoadFailure(QStringLiteral("<%1> holds elements where a value belongs").arg(leaf.name));
}

// Strict decimal: [+-]digits, within [min, max].
qint64 parseDecimal(const XmlNode& leaf, qint64 min, qint64 max) {
    requireLeaf(leaf);
    const QString& s = leaf.text;
    auto bad = [&]() {
        return LoadFailure(QStringLiteral("<%1>: \"%2\" is not a number in range").arg(leaf.name, s));
    };
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == s.size())
        throw bad();
    // Accumulate negatively so the most negative value fits.
    qint64 value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            throw bad();
        const int digit = c - u'0';
        // Throws before value*10 - digit would pass below the minimum. With digit 8 the bound is
        // (min + 8)/10, the last value that can still take an 8, so "-9223372036854775808" fits
        // and any further digit throws.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            throw bad();
        value = value * 10 - digit;
    }
    // For positive input, the one value with no positive counterpart, "9223372036854775808", is
    // rejected here before the sign is flipped.
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            throw bad();
        value = -value;
    }
    if (value < min || value > max)
        throw bad();
    return value;
}

} // namespace

// Example: the field "a_b$c" becomes the element "a__b_DOLLAR_c".
QString elementName(const QString& fieldName) {
    QString out;
    out.reserve(fieldName.size() + 4);
    for (QChar c : fieldName) {
        if (c == u'_')
            out += QStringLiteral("__");
        else if (c == u'$')
            out += DOLLAR_FORM;
        else
            out += c;
    }
    return out;
}

QString fieldName(const QString& elementName) {
    QString out;
    out.reserve(elementName.size());
    for (qsizetype i = 0; i < elementName.size();) {
        // The dollar form is tested before "__", and a lone underscore is copied unchanged, so
        // "a__b_DOLLAR_c" gives "a_b$c".
        if (QStringView(elementName).mid(i).startsWith(DOLLAR_FORM)) {
            out += u'$';
            i += DOLLAR_FORM.size();
        } else if (elementName[i] == u'_' && i + 1 < elementName.size() && elementName[i + 1] == u'_') {
            out += u'_';
            i += 2;
        } else {
            out += elementName[i++];
        }
    }
    return out;
}

qint32 toInt32(const XmlNode& leaf) {
    return qint32(parseDecimal(leaf, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint64 toInt64(const XmlNode& leaf) {
    return parseDecimal(leaf, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

bool toBool(const XmlNode& leaf) {
    requireLeaf(leaf);
    // Only the exact text "true" is true. Any other text, "TRUE", "1" and empty included, reads as
    // false.
    return leaf.text == u"true";
}

QString toText(const XmlNode& leaf) {
    requireLeaf(leaf);
    return leaf.text;
}

QString toUrl(const XmlNode& leaf) {
    requireLeaf(leaf);
    // Characters up to U+0020, controls and blanks alike, are trimmed from both ends before the
    // scheme check.
    qsizetype start = 0, end = leaf.text.size();
    while (start < end && leaf.text[start].unicode() <= u' ')
        ++start;
    while (end > start && leaf.text[end - 1].unicode() <= u' ')
        --end;
    const QString url = leaf.text.mid(start, end - start);
    auto isAlpha = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    qsizetype i = 0;
    if (i < url.size() && isAlpha(url[i].unicode())) {
        ++i;
        while (i < url.size()) {
            const char16_t c = url[i].unicode();
            if (!(isAlpha(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'.' || c == u'-'))
                break;
            ++i;
        }
        if (i < url.size() && url[i] == u':')
            return url;
    }
    throw LoadFailure(QStringLiteral("<%1>: no protocol: %2").arg(leaf.name, leaf.text));
}

QString fromBool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

void requireName(const XmlNode& node, const QString& expectedName) {
    if (node.name != expectedName)
        throw LoadFailure(QStringLiteral("<%1> found where <%2> was expected").arg(node.name, expectedName));
}

// An empty list passes and yields no entries.
const std::vector<XmlNode>& listEntries(const XmlNode& list, const QString& alias) {
    requireNoAttributes(list);
    if (list.hasNonBlankText())
        throw LoadFailure(QStringLiteral("text inside the list <%1>").arg(list.name));
    for (const XmlNode& entry : list.children)
        requireName(entry, alias);
    return list.children;
}

const XmlNode& customFields(const XmlNode& entry, const QString& alias) {
    requireName(entry, alias);
    // serialization="custom" is allowed but not required, and any other attribute or value throws.
    for (const auto& [key, value] : entry.attributes) {
        if (key != u"serialization" || value != u"custom")
            throw LoadFailure(QStringLiteral("unexpected attribute %1=\"%2\" on <%3>").arg(key, value, alias));
    }
    auto single = [](const XmlNode& parent, const QString& childName) -> const XmlNode& {
        if (parent.children.size() != 1 || parent.hasNonBlankText())
            throw LoadFailure(QStringLiteral("<%1> must hold exactly one <%2>").arg(parent.name, childName));
        const XmlNode& only = parent.children.front();
        requireName(only, childName);
        requireNoAttributes(only);
        return only;
    };
    // The expected shape is <alias
    // serialization="custom"><alias><default>...</default></alias></alias>. The innermost
    // <default> is returned, with only its attributes checked.
    return single(single(entry, alias), QStringLiteral("default"));
}

FieldReader::FieldReader(const XmlNode& parent, QStringList knownElementNames)
    : _known(std::move(knownElementNames)), _found(std::size_t(_known.size()), nullptr) {
    requireNoAttributes(parent);
    if (parent.hasNonBlankText())
        throw LoadFailure(QStringLiteral("text inside <%1> where only elements belong").arg(parent.name));
    // Each child is kept as a pointer into parent's children, so parent must outlive the reader.
    // An unknown name, a repeated name or an attribute throws.
    for (const XmlNode& c : parent.children) {
        const qsizetype index = indexOf(c.name);
        if (index < 0)
            throw LoadFailure(QStringLiteral("no field %1 in <%2>").arg(fieldName(c.name), parent.name));
        if (_found[std::size_t(index)])
            throw LoadFailure(QStringLiteral("<%1> given twice in <%2>").arg(c.name, parent.name));
        requireNoAttributes(c);
        _found[std::size_t(index)] = &c;
    }
}

qsizetype FieldReader::indexOf(QStringView elementName) const {
    for (qsizetype i = 0; i < _known.size(); ++i) {
        if (_known[i] == elementName)
            return i;
    }
    return -1;
}

// The name must be one of the known names, which is asserted. nullptr means the element was
// absent; with assertions off, it can also mean the name is unknown.
const XmlNode* FieldReader::child(const QString& elementName) const {
    const qsizetype index = indexOf(elementName);
    Q_ASSERT(index >= 0);
    return index < 0 ? nullptr : _found[std::size_t(index)];
}

} // namespace FieldMapping
