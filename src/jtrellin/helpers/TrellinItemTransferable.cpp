/*
 * Carries a dragged item as mime data and offers an in-process item format and plain text. Formats
 * are compared by their lowercased base type, with parameters dropped. The text is fixed at
 * construction, and is "null" without an item. The item pointer comes out only through
 * getTransferData, while retrieveData hands Qt the text alone.
 */
#include "jtrellin/helpers/TrellinItemTransferable.h"

#include "jtrellin/helpers/UnsupportedFlavorFailure.h"
#include "jtrellin/model/TrellinItem.h"

namespace {

// Keeps what comes before the first ';', trimmed and lowercased, so " Text/Plain ; charset=utf-8"
// becomes "text/plain".
QString baseType(const QString& format) { return format.section(QLatin1Char(';'), 0, 0).trimmed().toLower(); }

} // namespace

const QString TrellinItemTransferable::ITEM_FORMAT = QStringLiteral("application/x-trellin-item");
const QString TrellinItemTransferable::ITEM_FORMAT_NAME = QStringLiteral("TrellinItem");
const QString TrellinItemTransferable::TEXT_FORMAT = QStringLiteral("text/plain");

TrellinItemTransferable::TrellinItemTransferable(TrellinItem* object)
    : _object(object), _text(object ? object->toString() : QStringLiteral("null")) {}

bool TrellinItemTransferable::isDataFlavorSupported(const QString& format) const {
    const QString type = baseType(format);
    return type == ITEM_FORMAT || type == TEXT_FORMAT;
}

const QStringList& TrellinItemTransferable::getTransferDataFlavors() {
    static const QStringList flavors{ITEM_FORMAT, TEXT_FORMAT};
    return flavors;
}

QVariant TrellinItemTransferable::getTransferData(const QString& format) const {
    const QString type = baseType(format);
    if (type == ITEM_FORMAT)
        return QVariant::fromValue(static_cast<void*>(_object));
    if (type == TEXT_FORMAT)
        return _text;
    throw UnsupportedFlavorFailure(format);
}

// Any format other than text, including the item format, falls back to the base QMimeData lookup.
QVariant TrellinItemTransferable::retrieveData(const QString& format, QMetaType type) const {
    // Only the text travels as data; the item is read through getTransferData in-process.
    if (baseType(format) == TEXT_FORMAT)
        return _text;
    return QMimeData::retrieveData(format, type);
}
