#pragma once
// A push parser of comma-separated values: it walks the text once and reports records and
// fields to its callback, keeping no table of its own.
//
// Lines end at LF, CR or CR LF. A double quote opens a quoted part only at the start of a
// field; inside it "" is one quote and a line break is kept as a single LF. Outside quotes,
// blanks (U+0020) before a field's first character are dropped, and a field that is empty at
// the end of a line is not reported (so "a,b," gives two fields and an empty line a record
// without fields). After a closing quote the field goes on collecting characters.
#include <QStringView>

class CsvReaderCallback;

class CsvReader {
public:
    explicit CsvReader(CsvReaderCallback& callback) : _callback(callback) {}

    // Reads the whole text; whatever the callback throws leaves here.
    void parse(QStringView text);

private:
    CsvReaderCallback& _callback;
};
