#include "AlarmTimeFormat.h"

#include <QDateTime>

QString AlarmTimeFormat::format(qint64 msSinceEpoch, const QLocale& locale) {
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(msSinceEpoch);
    QString pattern;
    // Qt has no medium date style; US English gets its usual medium form by hand.
    if (locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates) {
        pattern = QStringLiteral("MMM d, yyyy h:mm AP");
    } else {
        QString date = locale.dateFormat(QLocale::ShortFormat);
        if (!date.contains(QStringLiteral("yyyy")))
            date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
        // Alarms have minute precision; some locales' short time still shows seconds.
        QString hours = locale.timeFormat(QLocale::ShortFormat);
        hours.remove(QStringLiteral(":ss")).remove(QStringLiteral(".ss"));
        pattern = date + u' ' + hours;
    }
    return locale.toString(time, pattern);
}
