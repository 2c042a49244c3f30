#pragma once
// One element of a parsed document.
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

struct XmlNode {
    QString name;
    QList<std::pair<QString, QString>> attributes;  // in document order
    std::vector<XmlNode> children;
    // All character content directly inside this element (not inside its children), with
    // references decoded and CDATA included; nothing trimmed. In an element with children,
    // white space between them is left out (other text beside children is kept).
    QString text;

    // True when the element holds other characters than XML white space beside its children.
    bool hasNonBlankTextBesideChildren() const;
    // True when the text holds any character other than XML white space.
    bool hasNonBlankText() const;
    std::optional<QString> attribute(const QString& attributeName) const;
    // The first child of that name, or nullptr.
    const XmlNode* child(const QString& childName) const;
};
