#pragma once
// The to-do list as the task list an Outlook export writes: comma-separated values in UTF-8,
// a header row of 22 column names, one row per item, dates and times in the default locale's
// short forms. Reading maps each row by the names of the file's own header row, so files from
// other programs with other columns or column orders read as well.
#include "AbstractImpExp.h"
#include "utils/csv/CsvReaderCallback.h"

#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class LenientDateParser;

class OutlookCsvImpExp : public AbstractImpExp {
public:
    static inline const QStringList HEADER = {
        QStringLiteral("Subject"),         QStringLiteral("Start Date"),
        QStringLiteral("Due Date"),        QStringLiteral("Reminder On/Off"),
        QStringLiteral("Reminder Date"),   QStringLiteral("Reminder Time"),
        QStringLiteral("Date Completed"),  QStringLiteral("% Complete"),
        QStringLiteral("Total Work"),      QStringLiteral("Actual Work"),
        QStringLiteral("Billing Information"), QStringLiteral("Categories"),
        QStringLiteral("Companies"),       QStringLiteral("Contacts"),
        QStringLiteral("Mileage"),         QStringLiteral("Notes"),
        QStringLiteral("Priority"),        QStringLiteral("Private"),
        QStringLiteral("Role"),            QStringLiteral("Schedule+ Priority"),
        QStringLiteral("Sensitivity"),     QStringLiteral("Status"),
    };

    using AbstractImpExp::AbstractImpExp;

    QString getFileExtension() const override { return QStringLiteral(".csv"); }
    QString getDescription() const override;

    int read(const QByteArray& bytes, RecordSink& sink, qint64 now) override;
    QByteArray write(const std::vector<TodoRecord>& records, qint64 now) override;

    // Turns the rows the reader reports into records: the first row is the header, whatever
    // it holds; in each later row a value belongs to the name at its position in the header
    // (where a name occurs twice, the later of its columns that the row reaches; values
    // beyond the header are dropped).
    class Callback : public CsvReaderCallback {
    public:
        Callback(RecordSink& sink, qint64 now);
        ~Callback() override;

        void startRecord() override;
        void nextField(const QString& value) override;
        int getRecordsRead() const { return _recordsRead; }
        void endRecord() override;

    private:
        void processRecord();
        // The row's value in a read column, none when the row has no such column.
        const std::optional<QString>& value(int column) const { return _record[std::size_t(column)]; }

        RecordSink& _sink;
        // Per header column, the column read that it is (an index into the read columns) or
        // -1; the names themselves are not kept, so a header of millions of columns costs a
        // byte per column.
        std::vector<qint8> _headerColumns;
        bool _headerRead = false;
        // The current row's value for each read column; a later column of the same name
        // replaces an earlier one, so a row holds six values however wide it is.
        std::array<std::optional<QString>, 6> _record;
        qsizetype _colIndex = 0;
        int _recordsRead = 0;
        std::unique_ptr<LenientDateParser> _df;  // short date
        std::unique_ptr<LenientDateParser> _dtf; // short date, a blank, short time
    };
};
