#pragma once
// Opens the manual, "help/index.html" in the working directory, with the desktop's program.
#include "VeskalAction.h"

class CommandHost;

class HelpAction : public VeskalAction {
    Q_OBJECT
public:
    explicit HelpAction(CommandHost& host, QObject* parent = nullptr);
    void actionPerformed() override;

private:
    CommandHost& _host;
};
