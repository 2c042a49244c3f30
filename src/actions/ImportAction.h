#pragma once
// File > Import: the user picks a file and its format; its records are appended to the list
// (alarms scheduled) and the count is shown. A failed import has reported itself and shows no
// count; the items read before the failure stay.
#include "VeskalAction.h"

class CommandHost;
class FileChooser;
class ImpExpFactory;

class ImportAction : public VeskalAction {
    Q_OBJECT
public:
    ImportAction(CommandHost& host, const ImpExpFactory& formats, FileChooser& chooser, QObject* parent = nullptr);
    void actionPerformed() override;

private:
    CommandHost& _host;
    const ImpExpFactory& _formats;
    FileChooser& _chooser;
};
