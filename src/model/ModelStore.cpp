#include "ModelStore.h"

#include "model/xml/FieldMapping.h"
#include "model/xml/XStreamWriter.h"
#include "model/xml/XmlTree.h"

namespace {

// Element names of the stored fields, shared by the writer and the reader so both sides use the
// same names.
const QString ITEMS = QStringLiteral("__items");
const QString ALARM = QStringLiteral("__alarm");
const QString COMPLETED = QStringLiteral("__completed");
const QString START = QStringLiteral("__start");
const QString SUMMARY = QStringLiteral("__summary");
const QString TEXT = QStringLiteral("__text");

// Opens three nodes and closes them with the three endNode calls at its end, innermost first;
// changing the nesting on one side means changing both.
void writeItem(XStreamWriter& w, const TodoItem::Fields& f) {
    w.startNode(ModelStore::ITEM_ALIAS);
    w.addAttribute(QStringLiteral("serialization"), QStringLiteral("custom"));
    w.startNode(ModelStore::ITEM_ALIAS);
    w.startNode(QStringLiteral("default"));
    // Numbers and booleans first, then the texts, each in name order.
    w.leaf(ALARM, QString::number(f.alarm));
    w.leaf(COMPLETED, FieldMapping::fromBool(f.completed));
    w.leaf(START, QString::number(f.start));
    // An empty summary or text writes no leaf; fromXml then leaves that field at its default.
    if (f.summary)
        w.leaf(SUMMARY, *f.summary);
    if (f.text)
        w.leaf(TEXT, *f.text);
    w.endNode();
    w.endNode();
    w.endNode();
}

// each(i) is called once per index from 0 to count-1, so the document keeps the items in their
// given order.
template <class Each>
QByteArray writeDocument(std::size_t count, Each each) {
    XStreamWriter w;
    w.startNode(ModelStore::ROOT);
    w.startNode(ITEMS);
    for (std::size_t i = 0; i < count; ++i)
        writeItem(w, each(i));
    w.endNode();
    w.endNode();
    return w.toBytes();
}

} // namespace

QByteArray ModelStore::toXml() const {
    // Reads the wrapped live list by reference, so the list must not change while the document is
    // written.
    return writeDocument(_items.size(), [this](std::size_t i) { return _items[i]->storedFields(); });
}

QByteArray ModelStore::toXml(const std::vector<TodoItem::Fields>& items) {
    return writeDocument(items.size(), [&items](std::size_t i) { return items[i]; });
}

std::vector<TodoItem::Fields> ModelStore::fromXml(const QByteArray& bytes) {
    using namespace FieldMapping;
    const XmlNode root = XmlTree::parse(bytes);
    requireName(root, ROOT);
    const FieldReader store(root, {ITEMS});
    std::vector<TodoItem::Fields> items;
    // A document with no item list reads as no items rather than as a failure.
    const XmlNode* list = store.child(ITEMS);
    if (!list)
        return items;
    const auto& entries = listEntries(*list, ITEM_ALIAS);
    items.reserve(entries.size());
    const QStringList known{ALARM, COMPLETED, START, SUMMARY, TEXT};
    for (const XmlNode& entry : entries) {
        // customFields unwraps the entry's nesting for the reader, which is given the five known
        // names.
        const FieldReader r(customFields(entry, ITEM_ALIAS), known);
        TodoItem::Fields f;
        if (auto* n = r.child(ALARM))
            f.alarm = toInt64(*n);
        if (auto* n = r.child(COMPLETED))
            f.completed = toBool(*n);
        if (auto* n = r.child(START))
            f.start = toInt64(*n);
        if (auto* n = r.child(SUMMARY))
            f.summary = toText(*n);
        if (auto* n = r.child(TEXT))
            f.text = toText(*n);
        items.push_back(std::move(f));
    }
    return items;
}
