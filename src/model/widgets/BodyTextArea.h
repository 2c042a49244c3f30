#pragma once
// The text area of an item's body: plain text wrapped at word boundaries, no scroll bars, as
// tall as its text (the folding list gives the body its preferred height). It reports every
// change of its text in the stored form (see PlainTextMirror). Tab types a tab; Ctrl+Tab and
// Ctrl+Shift+Tab move the focus on and back.
#include "PlainTextMirror.h"

#include <QTextEdit>

class BodyTextArea : public QTextEdit {
    Q_OBJECT
public:
    explicit BodyTextArea(const QString& text, QWidget* parent = nullptr);

    // The whole text as the item stores it.
    QString storedText() const { return _mirror.stored(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user changed the text; the whole text in its stored form.
    void storedTextChanged(const QString& text);

protected:
    // The item's own pop-up menu opens on the right-button release instead.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void documentEdited();
    void keepCursorInView();

    PlainTextMirror _mirror;
};
