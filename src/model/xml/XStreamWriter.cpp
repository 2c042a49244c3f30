/*
 * Builds the document text in one QString as calls arrive: startNode and endNode keep a stack of
 * open element names, and three flags decide what each call must write first. A start tag stays
 * open until the element gets a value or a child; an element that gets neither ends as "<x/>".
 * Line breaks are deferred through _pendingBreak, so a value stays on its element's line and
 * nothing follows the root's end tag. Every startNode needs a matching endNode.
 */
#include "XStreamWriter.h"

#include <QStringEncoder>
#include <stdexcept>

// Closing the parent's start tag here makes a parent with children end in "</name>" rather than
// "/>". The deferred break comes after it, indented by the number of ancestors: the root's first
// child gets a newline and two blanks.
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
    // Clearing the pending break keeps the end tag on the value's line, as in "<b>x</b>". An empty
    // value still clears _empty, giving "<b></b>" rather than "<b/>".
    _pendingBreak = false;
    _empty = false;
    if (_startTagOpen) {
        _out += u'>';
        _startTagOpen = false;
    }
    appendEscaped(_out, text);
}

void XStreamWriter::endNode() {
    if (_open.isEmpty())
        throw std::logic_error("end of an element that was never started");
    // The name is popped before the break is written, so the end tag is indented at its own level:
    // the root's end tag after children gets a newline and no blanks.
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
    appendEscaped(out, value);
    return out;
}

void XStreamWriter::appendEscaped(QString& out, const QString& value) {
    // Runs without special characters are copied whole: large lists are mostly plain text.
    const QChar* chars = value.constData();
    const qsizetype size = value.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        QLatin1StringView entity;
        switch (chars[i].unicode()) {
        case u'&': entity = QLatin1StringView("&amp;"); break;
        case u'<': entity = QLatin1StringView("&lt;"); break;
        case u'>': entity = QLatin1StringView("&gt;"); break;
        case u'"': entity = QLatin1StringView("&quot;"); break;
        case u'\'': entity = QLatin1StringView("&apos;"); break;
        // The reader turns every raw CR into LF before it decodes references, so only the
        // reference brings a CR back.
        case u'\r': entity = QLatin1StringView("&#x0D;"); break;
        case 0: entity = QLatin1StringView("&#x0;"); break;
        default: continue;
        }
        out.append(chars + runStart, i - runStart);
        out.append(entity);
        runStart = i + 1;
    }
    out.append(chars + runStart, size - runStart);
}

void XStreamWriter::writeBreak() {
    _out += u'\n';
    // startNode calls this before pushing the new name and endNode after popping, so in both cases
    // the indent is two blanks per ancestor of the element.
    _out.resize(_out.size() + 2 * _open.size(), u' ');
}
