#pragma once
// Opens the options dialog; the dialog applies and saves the settings itself.
#include "VeskalAction.h"
#include "options/OptionsChoosers.h"

class CommandHost;

class OptionsAction : public VeskalAction {
    Q_OBJECT
public:
    OptionsAction(CommandHost& host, OptionsChoosers choosers, QObject* parent = nullptr);
    void actionPerformed() override;

private:
    CommandHost& _host;
    OptionsChoosers _choosers;
};
