#pragma once
// Puts imported records into the live to-do list the way Add does: a new item appended to the
// list (which announces it), then its alarm scheduled when it has one.
#include "RecordSink.h"

class ModelHost;

class ModelRecordSink : public RecordSink {
public:
    explicit ModelRecordSink(ModelHost& host) : _host(host) {}
    void add(const TodoRecord& record) override;

private:
    ModelHost& _host;
};
