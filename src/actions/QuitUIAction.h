#pragma once
// Ends the program (status 0); the orderly shut-down saves everything.
#include "VeskalAction.h"

class CommandHost;

class QuitUIAction : public VeskalAction {
    Q_OBJECT
public:
    explicit QuitUIAction(CommandHost& host, QObject* parent = nullptr);
    void actionPerformed() override;

private:
    CommandHost& _host;
};
