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
    const QString today = locale.toString(QDateTime::fromMSecsSinceEpoch(now, Qt::LocalTime).date(), dateFormat);
    for (const TodoRecord& r : records) {
        QString reminderDate;
        QString reminderTime;
        if (r.alarm != 0) {
            const QDateTime alarm = QDateTime::fromMSecsSinceEpoch(r.alarm, Qt::LocalTime);
            reminderDate = locale.toString(alarm.date(), dateFormat);
            reminderTime = locale.toString(alarm.time(), timeFormat);
        }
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

OutlookCsvImpExp::Callback::Callback(RecordSink& sink, qint64 now) : _sink(sink) {
    const QLocale locale;
    const QString date = LenientDateParser::shortDateFormat(locale);
    _df = std::make_unique<LenientDateParser>(date, locale, now);
    _dtf = std::make_unique<LenientDateParser>(date + u' ' + LenientDateParser::shortTimeFormat(locale), locale, now);
}

OutlookCsvImpExp::Callback::~Callback() = default;

void OutlookCsvImpExp::Callback::startRecord() { _colIndex = 0; }

void OutlookCsvImpExp::Callback::nextField(const QString& value) {
    if (!_record)
        _outlookHeaderNames << value;
    else if (_colIndex < _outlookHeaderNames.size())
        _record->push_back(value);
    ++_colIndex;
}

void OutlookCsvImpExp::Callback::endRecord() {
    if (!_record) {
        for (qsizetype i = 0; i < _outlookHeaderNames.size(); ++i)
            _columns[_outlookHeaderNames[i]].push_back(i);
    } else if (!_record->empty()) {
        processRecord();
    }
    _record.emplace();
}

std::optional<QString> OutlookCsvImpExp::Callback::value(const QString& name) const {
    const auto columns = _columns.constFind(name);
    if (columns == _columns.constEnd())
        return std::nullopt;
    // The last of the name's columns that the row reaches: a row ends at its last non-empty
    // field, so a shorter row still has the value of an earlier column of the same name.
    for (auto column = columns->crbegin(); column != columns->crend(); ++column)
        if (std::size_t(*column) < _record->size())
            return (*_record)[std::size_t(*column)];
    return std::nullopt;
}

void OutlookCsvImpExp::Callback::processRecord() {
    const QString subject = value(QStringLiteral("Subject")).value_or(QString());
    if (subject.isEmpty())
        return;
    TodoRecord record;
    record.summary = subject;
    record.text = value(QStringLiteral("Notes")).value_or(QString());
    const auto reminderOn = value(QStringLiteral("Reminder On/Off"));
    const auto reminderDate = value(QStringLiteral("Reminder Date"));
    if (reminderOn && reminderDate && *reminderOn == TRUE_TEXT) {
        const QString time = value(QStringLiteral("Reminder Time")).value_or(QString());
        // Characters up to U+0020 count as blanks here, as in the date-only case's trimming.
        const auto trimmed = [](const QString& s) {
            qsizetype b = 0, e = s.size();
            while (b < e && s[b].unicode() <= 0x20)
                ++b;
            while (e > b && s[e - 1].unicode() <= 0x20)
                --e;
            return s.mid(b, e - b);
        };
        const std::optional<qint64> alarm =
            time.isEmpty() ? _df->parse(trimmed(*reminderDate)) : _dtf->parse(QString(*reminderDate + u' ' + time));
        record.alarm = alarm.value_or(0);
    }
    record.completed = value(QStringLiteral("Status")) == COMPLETE;
    _sink.add(record);
    ++_recordsRead;
}
