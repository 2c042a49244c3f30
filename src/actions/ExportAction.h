#pragma once
// File > Export: the user picks a file name and a format; the format's extension is added
// when the name lacks it, an existing file of the resulting name is replaced only after the
// user agreed, and the count is shown. A failed export has reported itself and shows no count.
#include "VeskalAction.h"

class CommandHost;
class FileChooser;
class ImpExpFactory;

class ExportAction : public VeskalAction {
    Q_OBJECT
public:
    ExportAction(CommandHost& host, const ImpExpFactory& formats, FileChooser& chooser, QObject* parent = nullptr);
    void actionPerformed() override;

    // The path as typed, with the extension added unless it already ends with it (in any
    // letter case).
    static QString finalExportPath(const QString& path, const QString& extension);

private:
    CommandHost& _host;
    const ImpExpFactory& _formats;
    FileChooser& _chooser;
};
