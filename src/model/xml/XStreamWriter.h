#pragma once
// Pretty printer for the stored XML files. The files are compared byte for byte with what
// earlier versions wrote, so the layout is fixed: no declaration, two blanks per level, LF
// line ends, values on the line of their element, no line end after the root's end tag.
#include <QByteArray>
#include <QString>
#include <QStringList>

class XStreamWriter {
public:
    void startNode(const QString& name);
    // Only while the start tag is still open (before any value or child).
    void addAttribute(const QString& name, const QString& value);
    void setValue(const QString& text);
    void endNode();

    // startNode + setValue + endNode: one element holding a value.
    void leaf(const QString& name, const QString& value);

    // The document so far.
    QString text() const { return _out; }
    // The document in the platform's default encoding (UTF-8); a lone surrogate, which no
    // encoding can hold, becomes the replacement character.
    QByteArray toBytes() const;

    // The escaped form of a text or attribute value.
    static QString escape(const QString& value);

private:
    static void appendEscaped(QString& out, const QString& value);
    void writeBreak();

    QString _out;
    QStringList _open;  // names of the open elements, outermost first
    bool _startTagOpen = false;
    bool _pendingBreak = false;
    bool _empty = false;
};
