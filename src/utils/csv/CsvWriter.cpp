/*
 * Writes each field with a comma before all but a record's first and ends records with
 * LINE_SEPARATOR; _newLine ties writeField to endRecord.
 */
#include "CsvWriter.h"

void CsvWriter::writeField(const QString& value) {
    if (_newLine)
        _newLine = false;
    else
        _writer += u',';
    if (value.isEmpty())
        return;
    _writer += u'"';
    if (value.contains(u'"')) {
        QString doubled = value;
        doubled.replace(u'"', QStringLiteral("\"\""));
        _writer += doubled;
    } else {
        _writer += value;
    }
    _writer += u'"';
}

void CsvWriter::endRecord() {
    _writer += LINE_SEPARATOR;
    _newLine = true;
}
