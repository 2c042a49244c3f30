#pragma once
// One period of a choice list: seconds and the short text shown for them ("15m").
#include <QString>

class TimePeriodItem {
public:
    TimePeriodItem(int seconds, QString description) : _seconds(seconds), _description(std::move(description)) {}
    QString toString() const { return _description; }
    int getSeconds() const { return _seconds; }
    bool operator==(const TimePeriodItem&) const = default;

private:
    int _seconds;
    QString _description;
};
