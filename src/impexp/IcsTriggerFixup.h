#pragma once
// Prepares iCalendar bytes for libical: lines are unfolded, and an alarm trigger written as a
// bare date-time without "VALUE=DATE-TIME" (as earlier versions of this program and other
// older writers did) gets the parameter, which libical otherwise needs to keep the trigger.
#include <QByteArray>

class IcsTriggerFixup {
public:
    static QByteArray apply(const QByteArray& bytes);
};
