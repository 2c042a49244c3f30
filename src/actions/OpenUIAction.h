#pragma once
// Makes the main window visible (nothing more: a minimised window stays minimised).
#include "VeskalAction.h"

class CommandHost;

class OpenUIAction : public VeskalAction {
    Q_OBJECT
public:
    explicit OpenUIAction(CommandHost& host, QObject* parent = nullptr);
    void actionPerformed() override;

private:
    CommandHost& _host;
};
