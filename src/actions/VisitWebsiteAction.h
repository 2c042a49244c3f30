#pragma once
// Opens the product's web site in the browser.
#include "VeskalAction.h"

class CommandHost;

class VisitWebsiteAction : public VeskalAction {
    Q_OBJECT
public:
    explicit VisitWebsiteAction(CommandHost& host, QObject* parent = nullptr);
    void actionPerformed() override;

private:
    CommandHost& _host;
};
