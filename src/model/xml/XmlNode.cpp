/*
 * Query helpers on a parsed element, each a linear scan in document order: attribute and child
 * return the first exact name match, and the blank tests count only space, tab, LF and CR as white
 * space.
 */
#include "XmlNode.h"

namespace {

bool isXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

} // namespace

bool XmlNode::hasNonBlankText() const {
    for (QChar c : text) {
        if (!isXmlSpace(c))
            return true;
    }
    return false;
}

bool XmlNode::hasNonBlankTextBesideChildren() const { return !children.empty() && hasNonBlankText(); }

std::optional<QString> XmlNode::attribute(const QString& attributeName) const {
    for (const auto& [key, value] : attributes) {
        if (key == attributeName)
            return value;
    }
    return std::nullopt;
}

const XmlNode* XmlNode::child(const QString& childName) const {
    for (const XmlNode& c : children) {
        if (c.name == childName)
            return &c;
    }
    return nullptr;
}
