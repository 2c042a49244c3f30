#pragma once
// Conversions between instants (milliseconds since 1970 UTC) and calendar fields in the local
// time zone, Gregorian. Out-of-range fields roll over into the next or previous unit (day 0
// is the last day of the previous month, month 12 is January of the next year), and a wall
// time that does not exist (a daylight-saving gap) is read with the offset in force before
// the gap, so 02:30 on a spring-forward night gives 03:30 summer time.
#include <QtGlobal>
#include <functional>

class LocalCalendar {
public:
    struct Fields {
        int year;
        int month; // 0 = January
        int day;
        int hour;
        int minute;
    };

    static Fields fieldsOf(qint64 instant);
    static qint64 midnight(int year, int month, int day);
    static qint64 instant(int year, int month, int day, int hour, int minute);

    // The current moment; replaceable so tests can pin "today".
    static qint64 now();
    static void setClock(std::function<qint64()> clock);
    static void resetClock();
};
