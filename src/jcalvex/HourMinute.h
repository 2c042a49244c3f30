#pragma once
// A time of day on the 24-hour clock. Fields are not validated.
#include <QHash>
#include <QString>
#include <optional>

class HourMinute {
public:
    // The local time of the instant; none means now.
    explicit HourMinute(std::optional<qint64> instant);
    HourMinute(int hour, int minute) : _hour(hour), _minute(minute) {}

    int getHour() const { return _hour; }
    int getMinute() const { return _minute; }

    bool operator==(const HourMinute& other) const = default;
    QString toString() const { return QStringLiteral("hour=%1, minute=%2").arg(_hour).arg(_minute); }

private:
    int _hour;
    int _minute;
};

inline size_t qHash(const HourMinute& time, size_t seed = 0) { return qHash(time.toString(), seed); }
