/*
 * Writes the to-do list as Outlook task CSV and reads such files into a record sink. Writing emits
 * HEADER, then one row per record with the reminder date and time in the default locale's short
 * forms. Reading decodes the bytes and feeds a CsvReader. Its Callback maps the first row's names
 * to the read columns and turns each later row that has a subject into a record. Reminders are
 * read with two LenientDateParsers.
 */
#include "OutlookCsvImpExp.h"

#include "LenientDateParser.h"
#include "RecordSink.h"
#include "model/ModelHost.h"
#include "utils/csv/CsvReader.h"
#include "utils/csv/CsvWriter.h"
#include "utils/csv/TextDecoder.h"

#include <QDateTime>
#include <QLocale>

namespace {
const QString TRUE_TEXT = QStringLiteral("True");
const QString FALSE_TEXT = QStringLiteral("False");
const QString COMPLETE = QStringLiteral("Complete");
const QString NOT_STARTED = QStringLiteral("Not Started");
const QString NORMAL = QStringLiteral("Normal");
// The columns an import reads, by their index in READ_COLUMNS; the others are ignored.
enum ReadColumn { SUBJECT, NOTES, REMINDER_ON, REMINDER_DATE, REMINDER_TIME, STATUS };
const QStringList READ_COLUMNS = {QStringLiteral("Subject"),       QStringLiteral("Notes"),
                                  QStringLiteral("Reminder On/Off"), QStringLiteral("Reminder Date"),
                                  QStringLiteral("Reminder Time"),   QStringLiteral("Status")};
} // namespace

QString OutlookCsvImpExp::getDescription() const { return host().nls(QStringLiteral("outlook-csv-filetype")); }

QByteArray OutlookCsvImpExp::write(const std::vector<TodoRecord>& records, qint64 now) {
    QString out;
    CsvWriter writer(out);
    for (const QString& name : HEADER)
        writer.writeField(name);
    writer.endRecord();

    const QLocale locale;
    const QString dateFormat = LenientDateParser::shortDateFormat(locale);
    const QString timeFormat = LenientDateParser::shortTimeFormat(locale);
    // Records keep no completion date, so each completed item is dated with the local day of now.
    const QString today = locale.toString(QDateTime::fromMSecsSinceEpoch(now, Qt::LocalTime).date(), dateFormat);
    for (const TodoRecord& r : records) {
        QString reminderDate;
        QString reminderTime;
        // Without an alarm both reminder fields stay empty and Reminder On/Off is False.
        if (r.alarm != 0) {
            const QDateTime alarm = QDateTime::fromMSecsSinceEpoch(r.alarm, Qt::LocalTime);
            reminderDate = locale.toString(alarm.date(), dateFormat);
            reminderTime = locale.toString(alarm.time(), timeFormat);
        }
        // One value per HEADER name, in the same order; the notes go sixteenth, under Notes.
        const QString values[] = {
            r.summary, QString(), QString(), r.alarm != 0 ? TRUE_TEXT : FALSE_TEXT, reminderDate, reminderTime,
            r.completed ? today : QString(), QStringLiteral("0.000"), QStringLiteral("0"), QStringLiteral("0"),
            QString(), QString(), QString(), QString(), QString(), r.text, NORMAL, FALSE_TEXT, QString(), QString(),
            NORMAL, r.completed ? COMPLETE : NOT_STARTED,
        };
        writer.startRecord();
        for (const QString& v : values)
            writer.writeField(v);
        writer.endRecord();
    }
    writer.endRecord();
    return out.toUtf8();
}

int OutlookCsvImpExp::read(const QByteArray& bytes, RecordSink& sink, qint64 now) {
    Callback callback(sink, now);
    CsvReader(callback).parse(TextDecoder::decode(bytes));
    return callback.getRecordsRead();
}

// The date-and-time pattern is the short date, one blank and the short time, matching the text
// processRecord joins from the two reminder columns.
OutlookCsvImpExp::Callback::Callback(RecordSink& sink, qint64 now) : _sink(sink) {
    const QLocale locale;
    const QString date = LenientDateParser::shortDateFormat(locale);
    _df = std::make_unique<LenientDateParser>(date, locale, now);
    _dtf = std::make_unique<LenientDateParser>(date + u' ' + LenientDateParser::shortTimeFormat(locale), locale, now);
}

OutlookCsvImpExp::Callback::~Callback() = default;

void OutlookCsvImpExp::Callback::startRecord() { _colIndex = 0; }

void OutlookCsvImpExp::Callback::nextField(const QString& value) {
    // For the header row, each name's read-column index is stored, or -1 from indexOf for a name
    // not read. In later rows a value goes to that index, so header Notes,Subject and row x,y give
    // Notes x and Subject y.
    if (!_headerRead)
        _headerColumns.push_back(qint8(READ_COLUMNS.indexOf(value)));
    else if (std::size_t(_colIndex) < _headerColumns.size() && _headerColumns[std::size_t(_colIndex)] >= 0)
        _record[std::size_t(_headerColumns[std::size_t(_colIndex)])] = value;
    ++_colIndex;
}

void OutlookCsvImpExp::Callback::endRecord() {
    // A row with no subject, such as one whose fields all fall beyond the header, is skipped.
    if (_headerRead)
        processRecord();
    // The first row ends as the header and is never processed; every later row then starts with no
    // values.
    _headerRead = true;
    _record.fill(std::nullopt);
}

void OutlookCsvImpExp::Callback::processRecord() {
    const QString subject = value(SUBJECT).value_or(QString());
    if (subject.isEmpty())
        return;
    TodoRecord record;
    record.summary = subject;
    record.text = value(NOTES).value_or(QString());
    const auto reminderOn = value(REMINDER_ON);
    const auto reminderDate = value(REMINDER_DATE);
    // A reminder needs Reminder On/Off to be exactly True and a Reminder Date column to be
    // present.
    if (reminderOn && reminderDate && *reminderOn == TRUE_TEXT) {
        const QString time = value(REMINDER_TIME).value_or(QString());
        // Characters up to U+0020 count as blanks here, as in the date-only case's trimming.
        const auto trimmed = [](const QString& s) {
            qsizetype b = 0, e = s.size();
            while (b < e && s[b].unicode() <= 0x20)
                ++b;
            while (e > b && s[e - 1].unicode() <= 0x20)
                --e;
            return s.mid(b, e - b);
        };
        // A lone date is trimmed first; a date with a time is joined with one blank for the longer
        // pattern.
        const std::optional<qint64> alarm =
            time.isEmpty() ? _df->parse(trimmed(*reminderDate)) : _dtf->parse(QString(*reminderDate + u' ' + time));
        // An unreadable reminder leaves the item without an alarm but still imports it.
        record.alarm = alarm.value_or(0);
    }
    // Only a Status of exactly Complete marks the item done; a missing Status column compares
    // unequal.
    record.completed = value(STATUS) == COMPLETE;
    _sink.add(record);
    // Counted after add returns, so a record the sink rejects by throwing is not counted.
    ++_recordsRead;
}
