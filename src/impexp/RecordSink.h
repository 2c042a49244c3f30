#pragma once
// Where an import puts the records it reads, one at a time, in file order. Whatever add
// throws stops the import there; the records added before stay.
#include "TodoRecord.h"

class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual void add(const TodoRecord& record) = 0;
};
