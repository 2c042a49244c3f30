#pragma once
// The data of an item dragged inside this process: the item itself (for identity only,
// never dereferenced: it may be gone by the time of the drop) and its text form, taken
// when the drag starts.
#include <QMimeData>
#include <QStringList>

class TrellinItem;

class TrellinItemTransferable : public QMimeData {
    Q_OBJECT

public:
    static const QString ITEM_FORMAT;
    static const QString ITEM_FORMAT_NAME;
    static const QString TEXT_FORMAT;

    explicit TrellinItemTransferable(TrellinItem* object);

    // True when the format's type and subtype (parameters aside) match one offered.
    bool isDataFlavorSupported(const QString& format) const;
    // The item format, then plain text.
    static const QStringList& getTransferDataFlavors();
    // The item (as void*) or its text; throws UnsupportedFlavorFailure for other formats.
    QVariant getTransferData(const QString& format) const;
    TrellinItem* getItem() const { return _object; }

    QStringList formats() const override { return getTransferDataFlavors(); }
    bool hasFormat(const QString& format) const override { return isDataFlavorSupported(format); }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    TrellinItem* _object;
    QString _text;
};
