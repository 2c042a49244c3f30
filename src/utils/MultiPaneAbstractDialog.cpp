#include "MultiPaneAbstractDialog.h"

#include <QTabWidget>

MultiPaneAbstractDialog::MultiPaneAbstractDialog(QWidget* owner, const Nls& nls)
    : AbstractOrbinetDialog(owner, nls), _tabbedPane(new QTabWidget(this)) {
    _tabbedPane->setTabPosition(QTabWidget::North);
}

QWidget* MultiPaneAbstractDialog::getContent() { return _tabbedPane; }

void MultiPaneAbstractDialog::prepareContents() {
    AbstractOrbinetDialog::prepareContents();
    for (int index = 0; index < getPageCount(); ++index)
        _tabbedPane->addTab(getPage(index), getTitle(index));
    _pagesAdded = true;
    if (_pendingPage) {
        _tabbedPane->setCurrentIndex(*_pendingPage);
        _pendingPage.reset();
    }
}

void MultiPaneAbstractDialog::gotoPage(int index) {
    if (_pagesAdded)
        _tabbedPane->setCurrentIndex(index);
    else
        _pendingPage = index;
}
