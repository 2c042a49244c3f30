/*
 * Shows every to-do item with a check box, ticks the preselected ones and, on OK, keeps the ticked
 * items in list order as the dialog's results. The rows come from a ListTodoModel view of the
 * host's model and are copied when the dialog is built. Select-all and clear-all buttons go before
 * the base class's own buttons. Accepting with nothing ticked shows an error and keeps the dialog
 * open.
 */
#include "TodoSelectDialog.h"

#include "TodoRowsModel.h"
#include "actions/CommandHost.h"
#include "app/Prompts.h"
#include "model/ListTodoModel.h"
#include "model/TodoModel.h"
#include "utils/CheckBoxSelectionModel.h"
#include "utils/JCheckBoxList.h"
#include "utils/core/Nls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <unordered_set>

namespace {
constexpr int BUTTON_GAP = 4;
}

TodoSelectDialog::TodoSelectDialog(CommandHost& host, const Items& preselection)
    : AbstractOrbinetDialog(host.mainWindow(), host.getNls()), _host(host) {
    setWindowTitle(nls().get(QStringLiteral("print-tooltip")));

    _content = new QWidget(this);
    auto* layout = new QVBoxLayout(_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new QLabel(nls().get(QStringLiteral("print-todo-dialog-list-title")), _content);
    title->setContentsMargins(0, 0, 0, 2);
    layout->addWidget(title);

    // The rows model is parented to the dialog, and its rows are copied here, so later changes to
    // the list do not reach this dialog.
    _rows = new TodoRowsModel(ListTodoModel(*host.getModel()), this);
    _list = new JCheckBoxList(_rows, _content);
    layout->addWidget(_list, 1);

    // Looked up rather than searched: the window-wide command preselects every item.
    std::unordered_set<const TodoItem*> preselected;
    preselected.reserve(std::size_t(preselection.size()));
    for (const std::shared_ptr<TodoItem>& item : preselection)
        preselected.insert(item.get());
    for (int i = 0; i < _rows->rowCount(); ++i) {
        // Items are matched by object identity, so only the very same item objects are ticked.
        if (preselected.count(_rows->itemAt(i).get()) != 0)
            _list->getCheckboxSelectionModel()->addSelectionInterval(i, i);
    }
}

std::optional<QString> TodoSelectDialog::getOkButtonNls() const {
    return QStringLiteral("print-todo-dialog-print");
}

QHBoxLayout* TodoSelectDialog::buildButtonBar() {
    QHBoxLayout* row = AbstractOrbinetDialog::buildButtonBar();
    _selectAllButton = new QPushButton(nls().get(QStringLiteral("print-todo-dialog-selectall")));
    connect(_selectAllButton, &QPushButton::clicked, this, &TodoSelectDialog::selectAll);
    _clearAllButton = new QPushButton(nls().get(QStringLiteral("print-todo-dialog-clearall")));
    connect(_clearAllButton, &QPushButton::clicked, this, &TodoSelectDialog::clearAll);
    row->insertWidget(0, _selectAllButton);
    // The two added buttons are kept BUTTON_GAP pixels apart, ahead of the base class's buttons.
    row->insertSpacing(1, BUTTON_GAP);
    row->insertWidget(2, _clearAllButton);
    return row;
}

void TodoSelectDialog::selectAll() {
    _list->getCheckboxSelectionModel()->setSelectionInterval(0, _rows->rowCount() - 1);
}

void TodoSelectDialog::clearAll() { _list->getCheckboxSelectionModel()->clearSelection(); }

bool TodoSelectDialog::acceptDialog() {
    const CheckBoxSelectionModel& ticks = *_list->getCheckboxSelectionModel();
    if (ticks.isSelectionEmpty()) {
        _host.prompts().message(this, nls().get(QStringLiteral("print-tooltip")),
                                nls().get(QStringLiteral("print-todo-dialog-no-selection-error")),
                                Prompts::Kind::Error);
        return false;
    }
    Items chosen;
    // Only rows between the first and last ticked index are scanned, in row order.
    for (int i = ticks.getMinSelectionIndex(); i <= ticks.getMaxSelectionIndex(); ++i) {
        if (ticks.isSelectedIndex(i))
            chosen.push_back(_rows->itemAt(i));
    }
    // Results are replaced only on success; a refused accept leaves them as they were.
    _results = std::move(chosen);
    return true;
}
