#include "XStreamWriter.h"

#include <QStringEncoder>
#include <stdexcept>

void XStreamWriter::startNode(const QString& name) {
    if (_startTagOpen)
        _out += u'>';
    if (_pendingBreak)
        writeBreak();
    _out += u'<';
    _out += name;
    _open.append(name);
    _startTagOpen = true;
    _pendingBreak = true;
    _empty = true;
}

void XStreamWriter::addAttribute(const QString& name, const QString& value) {
    if (!_startTagOpen)
        throw std::logic_error("attribute outside a start tag");
    _out += u' ';
    _out += name;
    _out += QStringLiteral("=\"");
    _out += escape(value);
    _out += u'"';
}

void XStreamWriter::setValue(const QString& text) {
    _pendingBreak = false;
    _empty = false;
    if (_startTagOpen) {
        _out += u'>';
        _startTagOpen = false;
    }
    _out += escape(text);
}

void XStreamWriter::endNode() {
    if (_open.isEmpty())
        throw std::logic_error("end of an element that was never started");
    const QString name = _open.takeLast();
    if (_empty) {
        _out += QStringLiteral("/>");
    } else {
        if (_pendingBreak)
            writeBreak();
        _out += QStringLiteral("</");
        _out += name;
        _out += u'>';
    }
    // The parent has content now; its start tag was closed when this element began.
    _startTagOpen = false;
    _empty = false;
    _pendingBreak = true;
}

void XStreamWriter::leaf(const QString& name, const QString& value) {
    startNode(name);
    setValue(value);
    endNode();
}

QByteArray XStreamWriter::toBytes() const {
    QStringEncoder encoder(QStringConverter::Utf8);
    return encoder.encode(_out);
}

QString XStreamWriter::escape(const QString& value) {
    QString out;
    out.reserve(value.size() + value.size() / 8);
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&apos;"); break;
        case u'\r': out += QStringLiteral("&#x0D;"); break;
        case 0: out += QStringLiteral("&#x0;"); break;
        default: out += c;
        }
    }
    return out;
}

void XStreamWriter::writeBreak() {
    _out += u'\n';
    _out += QString(2 * _open.size(), u' ');
}
