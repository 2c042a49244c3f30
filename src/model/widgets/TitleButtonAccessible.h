#pragma once
// What an assistive technology is told of an item's title button: a push button named by the
// title's text, which it can press. Qt would take it for a plain button whose text it never
// set (the title draws its HTML itself), so it would have no name; and Qt 6.4 makes this object
// for every title that shows, listening or not, where its own look-up is slow.
#include <QAccessibleWidget>

class HtmlTitleButton;

class TitleButtonAccessible : public QAccessibleWidget {
public:
    explicit TitleButtonAccessible(HtmlTitleButton* button);

    // Registers the look-up with Qt, once; later calls do nothing.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    HtmlTitleButton* button() const;
};
