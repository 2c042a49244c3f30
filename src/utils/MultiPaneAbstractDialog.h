#pragma once
// A dialog whose content is a set of pages on tabs along the top. The concrete dialog names
// its pages; they are added, in index order, when the dialog is first shown.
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
    bool _pagesAdded = false;
    std::optional<int> _pendingPage;
};
