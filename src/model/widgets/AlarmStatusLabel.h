#pragma once
// The alarm line of an item's tool bar: a label showing an HTML text ("<html><p><strike>...")
// exactly as a rich-text QLabel does, but without a text document of its own: every alarm line
// lays its text out in one document shared on the GUI thread, which saves each opened body the
// ten-odd kilobytes a label's document and its text control take.
#include <QLabel>

class QTextDocument;

class AlarmStatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit AlarmStatusLabel(QWidget* parent = nullptr);

    // The HTML text shown; text() gives it back.
    void setHtml(const QString& html);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The shared document holding this label's text, laid out at textWidth (-1: unwrapped).
    QTextDocument* layOut(qreal textWidth) const;
    // Where the text goes: the contents rectangle less the margin.
    QRect documentRect() const;

    mutable QSize _sizeHint;
};
