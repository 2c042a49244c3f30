#pragma once
// The alarm time as an item's alarm line shows it: the locale's medium date and short time.
#include <QLocale>
#include <QString>
#include <QtGlobal>

class AlarmTimeFormat {
public:
    // ms since 1970, shown in the local time zone. US English reads "Jan 1, 2100 12:00 AM";
    // other locales take their short date with a four-digit year and their short time (hours
    // and minutes).
    static QString format(qint64 msSinceEpoch, const QLocale& locale = QLocale());
};
