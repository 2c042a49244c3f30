#pragma once
// What a CsvReader reports, in stream order: the start of a record, each field, its end.
#include <QString>

class CsvReaderCallback {
public:
    virtual ~CsvReaderCallback() = default;
    virtual void startRecord() = 0;
    virtual void nextField(const QString& value) = 0;
    virtual void endRecord() = 0;
};
