#pragma once
// Chooses the to-do items to print: every item of the list in list order, each row with a
// check box, ticked first for the preselected items; Select All and Clear All beside the
// buttons. OK ("Print...") with nothing ticked explains why and stays open.
#include "utils/AbstractOrbinetDialog.h"

#include <QList>
#include <memory>
#include <optional>

class CommandHost;
class JCheckBoxList;
class TodoItem;
class TodoRowsModel;

class TodoSelectDialog : public AbstractOrbinetDialog {
    Q_OBJECT
public:
    using Items = QList<std::shared_ptr<TodoItem>>;

    // Owned by the main window; rows whose item is in preselection (the same object) start ticked.
    TodoSelectDialog(CommandHost& host, const Items& preselection);

    // The ticked items in row order once OK was accepted; none when cancelled or closed.
    virtual std::optional<Items> getTodoItems() const { return _results; }

    JCheckBoxList* getList() const { return _list; }
    // Made when the dialog is built (first shown).
    QPushButton* getSelectAllButton() const { return _selectAllButton; }
    QPushButton* getClearAllButton() const { return _clearAllButton; }

protected:
    std::optional<QString> getOkButtonNls() const override;
    std::optional<QSize> getMinimumDialogSize() const override { return QSize(380, 300); }
    QSize getDefaultSize() const override { return QSize(380, 300); }
    QWidget* getContent() override { return _content; }
    QHBoxLayout* buildButtonBar() override;
    bool acceptDialog() override;

private:
    void selectAll();
    void clearAll();

    CommandHost& _host;
    std::optional<Items> _results;
    TodoRowsModel* _rows;
    JCheckBoxList* _list;
    QWidget* _content;
    QPushButton* _selectAllButton = nullptr;
    QPushButton* _clearAllButton = nullptr;
};
