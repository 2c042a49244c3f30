#pragma once
// Puts the main window away to the tray; the program keeps running.
#include "VeskalAction.h"

class CommandHost;

class CloseUIAction : public VeskalAction {
    Q_OBJECT
public:
    explicit CloseUIAction(CommandHost& host, QObject* parent = nullptr);
    void actionPerformed() override;

private:
    CommandHost& _host;
};
