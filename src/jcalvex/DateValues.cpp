// Text forms and instant conversions of the picker's small value types.
#include "Calvex.h"
#include "HourMinute.h"
#include "LocalCalendar.h"
#include "YearMonthDay.h"

#include <QDateTime>
#include <QLocale>

// Reads the local calendar fields of the instant, or of LocalCalendar::now() when none is given,
// and keeps only year, month and day.
YearMonthDay::YearMonthDay(std::optional<qint64> instant) {
    const auto f = LocalCalendar::fieldsOf(instant.value_or(LocalCalendar::now()));
    _year = f.year;
    _month = f.month;
    _day = f.day;
}

// The instant of local midnight at the start of this day, as LocalCalendar::midnight computes it.
qint64 YearMonthDay::getDate() const { return LocalCalendar::midnight(_year, _month, _day); }

QString YearMonthDay::toString() const {
    return QStringLiteral("year=%1, month=%2, day=%3").arg(_year).arg(_month).arg(_day);
}

HourMinute::HourMinute(std::optional<qint64> instant) {
    const auto f = LocalCalendar::fieldsOf(instant.value_or(LocalCalendar::now()));
    _hour = f.hour;
    _minute = f.minute;
}

QString Calvex::toString() const {
    auto text = [](std::optional<qint64> instant) {
        if (!instant)
            return QStringLiteral("null");
        // The C locale keeps the day and month names in English whatever the user's locale; an
        // empty start or end prints as null.
        return QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(*instant, Qt::LocalTime),
                                     QStringLiteral("ddd MMM dd HH:mm:ss t yyyy"));
    };
    return QStringLiteral("start:") + text(_start) + QStringLiteral(", end:") + text(_end);
}
