#include "LocalCalendar.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace {
std::function<qint64()>& currentClock() {
    static std::function<qint64()> current = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return current;
}

QDate rolledDate(int year, int month, int day) {
    // QDate has no year 0; the picker never goes near it.
    return QDate(year == 0 ? 1 : year, 1, 1).addMonths(month).addDays(qint64(day) - 1);
}

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
} // namespace

LocalCalendar::Fields LocalCalendar::fieldsOf(qint64 instant) {
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(instant, Qt::LocalTime);
    return {dt.date().year(), dt.date().month() - 1, dt.date().day(), dt.time().hour(), dt.time().minute()};
}

qint64 LocalCalendar::midnight(int year, int month, int day) {
    // startOfDay gives the first valid moment when midnight itself falls into a gap.
    return rolledDate(year, month, day).startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
}

qint64 LocalCalendar::instant(int year, int month, int day, int hour, int minute) {
    const qint64 minutes = qint64(hour) * 60 + minute;
    const qint64 carryDays = floorDiv(minutes, 24 * 60);
    const int minuteOfDay = int(minutes - carryDays * 24 * 60);
    const QDate date = rolledDate(year, month, day).addDays(carryDays);
    const QTime time(minuteOfDay / 60, minuteOfDay % 60);
    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local.toMSecsSinceEpoch();
    // Inside a gap: take the offset the same wall time had the day before.
    const QDateTime before(date.addDays(-1), time, Qt::LocalTime);
    const int offset = before.isValid() ? before.offsetFromUtc() : 0;
    return QDateTime(date, time, QTimeZone(offset)).toMSecsSinceEpoch();
}

qint64 LocalCalendar::now() { return currentClock()(); }

void LocalCalendar::setClock(std::function<qint64()> c) { currentClock() = std::move(c); }

void LocalCalendar::resetClock() {
    currentClock() = [] { return QDateTime::currentMSecsSinceEpoch(); };
}
