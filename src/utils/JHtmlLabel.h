#pragma once
// A read-only HTML text that looks like a label and opens its links in the browser.
#include <QLabel>
#include <functional>

class DesktopLauncher;

class JHtmlLabel : public QLabel {
    Q_OBJECT
public:
    // reportFailure shows "Exception: <message>" to the user when a link cannot be opened.
    JHtmlLabel(const QString& html, DesktopLauncher* launcher, std::function<void(const QString& text)> reportFailure,
               QWidget* parent = nullptr);

    // What a click on the link does (also reachable from tests).
    void linkActivatedBy(const QString& link);

private:
    DesktopLauncher* _launcher;
    std::function<void(const QString&)> _reportFailure;
};
