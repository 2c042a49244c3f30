#pragma once
// Guards that pin the time zone, the locale and the clock for one test.
#include "jcalvex/LocalCalendar.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <ctime>

namespace calvextest {

// Sets TZ for the guard's lifetime and makes the C library re-read it both ways.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) : _old(qgetenv("TZ")), _had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneGuard() {
        if (_had)
            qputenv("TZ", _old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray _old;
    bool _had;
};

class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) : _old(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(_old); }

private:
    QLocale _old;
};

class ClockGuard {
public:
    explicit ClockGuard(qint64 now) {
        LocalCalendar::setClock([now] { return now; });
    }
    ~ClockGuard() { LocalCalendar::resetClock(); }
};

inline qint64 localMs(int y, int m1, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m1, d), QTime(h, min), Qt::LocalTime).toMSecsSinceEpoch();
}

} // namespace calvextest
