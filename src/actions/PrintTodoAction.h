#pragma once
// Prints to-do items: the user ticks the items in the print selection dialog (preselected:
// the command's own item, or every item for the window-wide command), chooses the printer in
// the platform's print dialog (a PDF file where the system has no printer), and the chosen
// items are printed. Cancelling either dialog prints nothing; a printing failure is reported
// through the error handler.
#include "VeskalAction.h"

#include <QString>
#include <functional>
#include <memory>

class CommandHost;
class QPrinter;
class QWidget;
class TodoItem;

class PrintTodoAction : public VeskalAction {
    Q_OBJECT
public:
    // Lets the user set up the printer; false when the user cancels.
    using PrinterDialog = std::function<bool(QPrinter& printer, QWidget* owner)>;

    // item: the item whose pop-up menu carries the command, or null for the window-wide one.
    // printerDialog: the platform's print dialog when empty.
    PrintTodoAction(CommandHost& host, const std::shared_ptr<TodoItem>& item, QObject* parent = nullptr,
                    PrinterDialog printerDialog = {});
    void actionPerformed() override;

    // The platform's print dialog (page range, copies, printer or output file).
    static bool showPrintDialog(QPrinter& printer, QWidget* owner);
    // Where the printout goes when the system has no printer.
    static QString defaultPdfFile();

private:
    CommandHost& _host;
    std::weak_ptr<TodoItem> _item;
    bool _forOneItem;
    PrinterDialog _printerDialog;
};
