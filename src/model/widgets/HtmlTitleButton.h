#pragma once
// The title bar of a to-do item: a button that looks like a push button and draws its HTML
// title itself (a QPushButton would show the markup literally), with the two clock icons at
// its trailing end, which it draws too (two label widgets on each of thousands of titles would
// cost more than the title itself; they look the same).
// Titles are laid out in text documents kept only for the titles painted last (see
// TitleDocuments): a document of its own would cost each title that was ever shown some ten
// kilobytes. (Not a QPushButton: each of those asks its parent to lay out
// again when first polished, and thousands of such requests queue up quadratically at
// start-up.)
#include <QAbstractButton>
#include <memory>

class QPainter;
class QTextDocument;

class HtmlTitleButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit HtmlTitleButton(QWidget* parent = nullptr);
    ~HtmlTitleButton() override;

    // The title as the item gives it ("<html><p><strike>...").
    void setHtml(const QString& html);
    const QString& html() const { return _html; }
    // The document that is drawn: the title with <strike> given as <s>, which Qt's rich text
    // knows, cut after TITLE_MAX_CHARACTERS characters. Kept for the titles painted last only:
    // valid until many other titles were laid out.
    QTextDocument* document() const;
    // Qt's form of one of the item's HTML texts.
    static QString displayForm(const QString& html);

    // Shows or hides the clock ("alarm set") and the red clock ("alarm fired").
    void setClockIcons(bool alarmSet, bool alarmTriggered);
    bool isAlarmSetIconShown() const { return _alarmSetIconShown; }
    bool isAlarmTriggerIconShown() const { return _alarmTriggerIconShown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The item's own pop-up menu opens on the right-button release instead.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Draws the shown clocks at the trailing end, the red one last.
    void paintIcons(QPainter& painter);
    int iconRoom() const;
    static void setTextWidth(QTextDocument& doc, qreal width);

    QString _html;
    // The title's unwrapped width, measured once per text and font (-1: not yet).
    mutable qreal _idealWidth = -1;
    bool _alarmSetIconShown = false;
    bool _alarmTriggerIconShown = false;
};
