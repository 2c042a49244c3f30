/*
 * Holds a tab widget as the dialog content. The constructor adds window-wide page-switching
 * shortcuts, prepareContents fills the tabs from the subclass's getPageCount, getTitle and
 * getPage, and gotoPage either switches at once or stores the index until prepareContents has run.
 */
#include "MultiPaneAbstractDialog.h"

#include <QAction>
#include <QTabWidget>

MultiPaneAbstractDialog::MultiPaneAbstractDialog(QWidget* owner, const Nls& nls)
    : AbstractOrbinetDialog(owner, nls), _tabbedPane(new QTabWidget(this)) {
    _tabbedPane->setTabPosition(QTabWidget::North);
    const auto addPageKeys = [this](const QList<QKeySequence>& keys, int step) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        // The actions are added to the dialog with window context, so the keys work whichever
        // child has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, step] { stepPage(step); });
        addAction(action);
    };
    addPageKeys({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    addPageKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                 QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
                -1);
}

void MultiPaneAbstractDialog::stepPage(int step) {
    const int count = _tabbedPane->count();
    if (count > 0)
        _tabbedPane->setCurrentIndex((_tabbedPane->currentIndex() + step + count) % count);
}

QWidget* MultiPaneAbstractDialog::getContent() { return _tabbedPane; }

void MultiPaneAbstractDialog::prepareContents() {
    AbstractOrbinetDialog::prepareContents();
    for (int index = 0; index < getPageCount(); ++index)
        _tabbedPane->addTab(getPage(index), getTitle(index));
    _pagesAdded = true;
    if (_pendingPage) {
        // A page chosen before the tabs existed is applied here, then cleared.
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
