/*
 * Declares the About command, which keeps a reference to its host, so the host must outlive it.
 */
#pragma once
// Shows the About box.
#include "VeskalAction.h"

class CommandHost;

class AboutAction : public VeskalAction {
    Q_OBJECT
public:
    explicit AboutAction(CommandHost& host, QObject* parent = nullptr);
    void actionPerformed() override;

private:
    CommandHost& _host;
};
