#pragma once
// How stored objects map to elements: element names from field names, the text forms of
// values, and the checks that make a whole load fail (unknown or repeated elements, bad
// values). Every failure here is a LoadFailure.
#include "XmlNode.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace FieldMapping {

// "_" is written "__" and "$" is written "_DOLLAR_"; fieldName reverses it.
QString elementName(const QString& fieldName);
QString fieldName(const QString& elementName);

// Value forms. The readers take a leaf element; one with child elements fails.
// Integers: optional sign, decimal digits, nothing else, and the value must fit.
qint32 toInt32(const XmlNode& leaf);
qint64 toInt64(const XmlNode& leaf);
// Only the exact text "true" is true; anything else is false.
bool toBool(const XmlNode& leaf);
// The text as stored, nothing trimmed.
QString toText(const XmlNode& leaf);
// A URL needs a scheme ("file:", "http:" ...). Blanks and controls around it are dropped, as
// URL parsing always did; otherwise the text is returned as written.
QString toUrl(const XmlNode& leaf);

QString fromBool(bool value);

// Fails unless the element is named as expected (the root alias, a list entry alias).
void requireName(const XmlNode& node, const QString& expectedName);

// The entries of a list element, each of which must be named by the alias.
const std::vector<XmlNode>& listEntries(const XmlNode& list, const QString& alias);

// The "default" element of an object stored in the custom form:
// <Alias serialization="custom"><Alias><default>fields</default></Alias></Alias>.
// A missing serialization attribute is accepted; any other structure fails.
const XmlNode& customFields(const XmlNode& entry, const QString& alias);

// Walks an element's children against the known element names of its object: an unknown
// element, one given twice, an attribute on a field (references and class attributes are
// never written) or text between the fields fails.
// An object has a handful of fields, so names are found by comparing them in turn: a hash per
// element costs more than that in a list of thousands of items.
class FieldReader {
public:
    FieldReader(const XmlNode& parent, QStringList knownElementNames);
    // nullptr when the element is absent.
    const XmlNode* child(const QString& elementName) const;

private:
    qsizetype indexOf(QStringView elementName) const;

    QStringList _known;
    std::vector<const XmlNode*> _found; // by the index of the name in _known
};

} // namespace FieldMapping
