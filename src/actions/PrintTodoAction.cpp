/*
 * Prints to-do items. The user confirms a selection, preset to one item or to the whole list, and
 * then picks a printer. The chosen items are rendered with the options, texts and time of that
 * moment. With no printer installed, output defaults to a PDF in the home directory. Exceptions go
 * to the exception handler.
 */
#include "PrintTodoAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "model/ExceptionHandler.h"
#include "model/Options.h"
#include "model/TodoModel.h"
#include "print/TodoPrintable.h"
#include "print/TodoSelectDialog.h"
#include "utils/IconFactory.h"
#include "utils/core/Nls.h"

#include <QAbstractPrintDialog>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

// A null item makes this the whole-list command; an empty printerDialog falls back to
// showPrintDialog, so another dialog can be injected.
PrintTodoAction::PrintTodoAction(CommandHost& host, const std::shared_ptr<TodoItem>& item, QObject* parent,
                                 PrinterDialog printerDialog)
    : VeskalAction(parent), _host(host), _item(item), _forOneItem(item != nullptr),
      _printerDialog(printerDialog ? std::move(printerDialog) : PrinterDialog(&PrintTodoAction::showPrintDialog)) {
    setIcon(IconFactory::getInstance().getIcon(QStringLiteral("/resources/print.gif")).toIcon());
    Helper::setBasicActionValues(*this, QStringLiteral("print"), host.getNls());
}

void PrintTodoAction::actionPerformed() {
    TodoModel* model = _host.getModel();
    if (!model)
        return;
    TodoSelectDialog::Items preselection;
    // _forOneItem is fixed at construction, so a vanished item cancels the printout instead of
    // printing the whole list.
    if (_forOneItem) {
        const std::shared_ptr<TodoItem> item = _item.lock();
        if (!item)
            return; // the item has gone meanwhile
        preselection.push_back(item);
    } else {
        for (int i = 0; i < model->getSize(); ++i)
            preselection.push_back(model->getItem(i));
    }

    std::optional<TodoSelectDialog::Items> chosen;
    {
        // The dialog has its own scope, so it is destroyed before printing starts.
        TodoSelectDialog dialog(_host, preselection);
        dialog.exec();
        chosen = dialog.getTodoItems();
    }
    // An empty result from the selection dialog stops the action before any printer work.
    if (!chosen)
        return;

    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(_host.getNls().get(QStringLiteral("title")));
        // With no printers installed, output is set to a PDF file at a default path, so the
        // printer dialog still has a target.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(defaultPdfFile());
        }
        // A declined printer dialog ends the action without printing.
        if (!_printerDialog(printer, _host.mainWindow()))
            return;
        // The settings of this moment: print title and fonts stay fixed for the whole printout.
        const TodoPrintable printable(*chosen, *_host.getOptions(), _host.getNls(), _host.currentTime());
        printable.printTo(printer);
    } catch (const std::exception& failure) {
        ExceptionHandler::handle(failure);
    }
}

bool PrintTodoAction::showPrintDialog(QPrinter& printer, QWidget* owner) {
    QPrintDialog dialog(&printer, owner);
    // Selection and current-page printing are switched off; page ranges and collated copies are
    // offered.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    return dialog.exec() == QDialog::Accepted;
}

// The default PDF target is "veskal.pdf" in the user's home directory.
QString PrintTodoAction::defaultPdfFile() { return QDir::home().filePath(QStringLiteral("veskal.pdf")); }
