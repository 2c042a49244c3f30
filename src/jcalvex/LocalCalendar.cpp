#include "LocalCalendar.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <QtNumeric>
#include <limits>
#include <optional>

namespace {
std::function<qint64()>& currentClock() {
    static std::function<qint64()> current = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return current;
}

QDate rolledDate(int year, int month, int day) {
    // QDate has no year 0; the picker never goes near it.
    return QDate(year == 0 ? 1 : year, 1, 1).addMonths(month).addDays(qint64(day) - 1);
}

// A day either side of a time near the ends of the 64-bit range (a damaged alarm time) stops at
// the end instead of overflowing.
qint64 clampedSum(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (qAddOverflow(a, b, &sum))
        return b < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return sum;
}

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The instant a local wall time names; its first occurrence when the clocks went back over it
// (the C library would otherwise pick by the offset of whatever it converted last), none when
// it falls into a gap.
std::optional<qint64> firstOccurrence(const QDate& date, const QTime& time) {
    constexpr qint64 DAY = 24LL * 60 * 60 * 1000;
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const auto offsetAt = [](qint64 instant) {
        return qint64(QDateTime::fromMSecsSinceEpoch(instant, Qt::LocalTime).offsetFromUtc()) * 1000;
    };
    std::optional<qint64> first;
    // Offsets change at most once around a given day, so the offsets a day either side are the
    // only candidates; an instant counts when its own offset shows that wall time.
    for (const qint64 offset : {offsetAt(clampedSum(wall, -DAY)), offsetAt(clampedSum(wall, DAY))}) {
        qint64 candidate = 0;
        if (qSubOverflow(wall, offset, &candidate))
            continue; // no such instant
        if (offsetAt(candidate) == offset && (!first || candidate < *first))
            first = candidate;
    }
    return first;
}
} // namespace

LocalCalendar::Fields LocalCalendar::fieldsOf(qint64 instant) {
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(instant, Qt::LocalTime);
    return {dt.date().year(), dt.date().month() - 1, dt.date().day(), dt.time().hour(), dt.time().minute()};
}

qint64 LocalCalendar::midnight(int year, int month, int day) {
    const QDate date = rolledDate(year, month, day);
    if (const std::optional<qint64> first = firstOccurrence(date, QTime(0, 0)))
        return *first;
    // startOfDay gives the first valid moment when midnight itself falls into a gap.
    return date.startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
}

qint64 LocalCalendar::instant(int year, int month, int day, int hour, int minute) {
    const qint64 minutes = qint64(hour) * 60 + minute;
    const qint64 carryDays = floorDiv(minutes, 24 * 60);
    const int minuteOfDay = int(minutes - carryDays * 24 * 60);
    const QDate date = rolledDate(year, month, day).addDays(carryDays);
    const QTime time(minuteOfDay / 60, minuteOfDay % 60);
    if (const std::optional<qint64> first = firstOccurrence(date, time))
        return *first;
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
