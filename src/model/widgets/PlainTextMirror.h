#pragma once
// Keeps an item's text in its stored form while Qt edits it in a text document.
//
// A QTextDocument turns CR LF, a lone CR, LF and U+2029 alike into one paragraph break, so its
// text cannot be handed back as it came in. The mirror holds the stored text and the document's
// raw text side by side; after each edit it finds the part of the document that changed and
// replaces only the matching part of the stored text. Text the user did not touch keeps its CR
// characters; breaks the user types are stored as LF.
#include <QString>

class PlainTextMirror {
public:
    explicit PlainTextMirror(const QString& stored = QString());

    // The document's raw text (QTextDocument::toRawText) for the stored text.
    static QString documentForm(const QString& stored);

    const QString& stored() const { return _stored; }
    const QString& document() const { return _document; }

    // Takes the document's raw text after an edit; returns whether the stored text changed.
    bool update(const QString& document);

private:
    // The position in the stored text where the document's position pos begins.
    qsizetype storedIndexOf(qsizetype pos) const;
    // A CR directly before an LF of another break would read back as one break: make it LF.
    void keepBreaksApart(qsizetype at);

    QString _stored;
    QString _document;
};
