#pragma once
// One calendar day; the month is 0-based (0 = January). Fields are not validated.
#include <QHash>
#include <QString>
#include <optional>

class YearMonthDay {
public:
    // The local day of the instant; none means now.
    explicit YearMonthDay(std::optional<qint64> instant);
    YearMonthDay(int year, int month, int day) : _year(year), _month(month), _day(day) {}

    int getYear() const { return _year; }
    int getMonth() const { return _month; }
    int getDay() const { return _day; }
    // Local midnight at the start of the day.
    qint64 getDate() const;

    bool operator==(const YearMonthDay& other) const = default;
    QString toString() const;

private:
    int _year;
    int _month;
    int _day;
};

inline size_t qHash(const YearMonthDay& day, size_t seed = 0) { return qHash(day.toString(), seed); }
