#pragma once
// A file format the to-do list is imported from and exported to.
#include <QString>

class ImpExp {
public:
    virtual ~ImpExp() = default;

    // The extension with its leading dot, in lower case.
    virtual QString getFileExtension() const = 0;
    // The text of the file chooser's type list.
    virtual QString getDescription() const = 0;
    // Appends one item per record of the file to the list, in file order, scheduling each
    // alarm. Returns the number of items added, or -1 once a failure has been reported; the
    // items added before the failure stay.
    virtual int doImport(const QString& file) = 0;
    // Writes the whole list to the file. Returns the number of items in the list, or -1 once
    // a failure has been reported; the file is then left as it was.
    virtual int doExport(const QString& file) = 0;
};
