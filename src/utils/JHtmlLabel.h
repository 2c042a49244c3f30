#pragma once
// A read-only HTML text that looks like a label and opens its links in the browser. A link that
// cannot be opened is reported in a modal error box, "Exception: <message>", owned by the given
// window and titled with the given text; the label stays as it was.
#include <QLabel>

class DesktopLauncher;

class JHtmlLabel : public QLabel {
    Q_OBJECT
public:
    JHtmlLabel(const QString& html, DesktopLauncher& launcher, QWidget* boxOwner, const QString& boxTitle,
               QWidget* parent = nullptr);

    // What a click on the link does.
    void linkActivatedBy(const QString& link);

private:
    DesktopLauncher& _launcher;
    QWidget* _boxOwner;
    QString _boxTitle;
};
