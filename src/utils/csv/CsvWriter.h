#pragma once
// Writes comma-separated values into a text: every non-empty field quoted (quotes doubled,
// line breaks kept inside the quotes), empty fields as nothing between their commas, and each
// record ended with the platform's line separator.
#include <QString>

class CsvWriter {
public:
#ifdef Q_OS_WIN
    static inline const QString LINE_SEPARATOR = QStringLiteral("\r\n");
#else
    static inline const QString LINE_SEPARATOR = QStringLiteral("\n");
#endif

    // Appends to out, which must outlive the writer.
    explicit CsvWriter(QString& out) : _writer(out) {}

    void writeField(const QString& value);
    void startRecord() {}
    void endRecord();

private:
    QString& _writer;
    bool _newLine = true; // no field of the current record written yet
};
