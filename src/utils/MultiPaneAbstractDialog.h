#pragma once
// A dialog whose content is a set of pages on tabs along the top. The concrete dialog names
// its pages; they are added, in index order, when the dialog is first shown. Ctrl+Tab and
// Ctrl+Page Down go to the next page, Ctrl+Shift+Tab and Ctrl+Page Up to the previous one,
// wherever the focus is in the dialog (a drop-down list would otherwise swallow Ctrl+Tab).
#include "AbstractOrbinetDialog.h"

#include <optional>

class QTabWidget;

class MultiPaneAbstractDialog : public AbstractOrbinetDialog {
    Q_OBJECT
public:
    MultiPaneAbstractDialog(QWidget* owner, const Nls& nls);

    // Selects the page at index. Before the first show the choice is kept and applied once
    // the pages are there.
    virtual void gotoPage(int index);
    QTabWidget* getTabbedPane() const { return _tabbedPane; }

protected:
    virtual int getPageCount() const = 0;
    virtual QString getTitle(int index) const = 0;
    virtual QWidget* getPage(int index) = 0;

    QWidget* getContent() override;
    void prepareContents() override;

    QTabWidget* _tabbedPane;

private:
    // Selects the page step places on, wrapping around at either end.
    void stepPage(int step);

    bool _pagesAdded = false;
    std::optional<int> _pendingPage;
};
