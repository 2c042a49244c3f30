#pragma once
// Asks for a summary and appends a new item to the list, unfolded, in view and ready for typing.
#include "VeskalAction.h"

class CommandHost;
class ModelHost;

class AddTodoAction : public VeskalAction {
    Q_OBJECT
public:
    AddTodoAction(CommandHost& host, ModelHost& itemHost, QObject* parent = nullptr);
    void actionPerformed() override;

private:
    CommandHost& _host;
    ModelHost& _itemHost;
};
