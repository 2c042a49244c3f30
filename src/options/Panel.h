#pragma once
// One page of the options dialog. A page reads the settings once, when it is built, and keeps
// the edits in its widgets until the dialog's OK asks it to save them.
#include <QWidget>

class Panel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Writes the values shown on the page into the settings (setters only; no file is written).
    virtual void save() = 0;
    // The page's tab title.
    virtual QString getTitle() const = 0;
    // Whether the page's values may be saved; false keeps the dialog open on this page.
    virtual bool accept() = 0;
};
