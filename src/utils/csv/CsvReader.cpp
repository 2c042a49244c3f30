#include "CsvReader.h"

#include "CsvReaderCallback.h"

#include <QString>

void CsvReader::parse(QStringView text) {
    const QChar quote(u'"');
    bool inQuotes = false;
    QString buffer;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A line that goes on with a quoted field started above is not a new record.
        if (buffer.isEmpty())
            _callback.startRecord();
        for (; i < n; ++i) {
            const QChar c = text[i];
            if (c == u'\n' || c == u'\r')
                break;
            if (inQuotes) {
                if (c != quote) {
                    buffer += c;
                } else if (i + 1 < n && text[i + 1] == quote) {
                    buffer += quote;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else if (c == quote && buffer.isEmpty()) {
                inQuotes = true;
            } else if (c == u' ' && buffer.isEmpty()) {
                // blanks before a field are dropped
            } else if (c == u',') {
                _callback.nextField(buffer);
                buffer.clear();
            } else {
                buffer += c;
            }
        }
        if (i < n)
            i += (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        if (inQuotes) {
            buffer += u'\n';
            continue;
        }
        if (!buffer.isEmpty()) {
            _callback.nextField(buffer);
            buffer.clear();
        }
        _callback.endRecord();
    }
    // Only a stream that ends inside quotes leaves something behind.
    if (!buffer.isEmpty()) {
        _callback.nextField(buffer);
        _callback.endRecord();
    }
}
