/*
 * Holds the shown year and 0-based month, notifies view listeners after each change, and turns day
 * numbers of that month into local midnights.
 */
#include "View.h"

#include "jcalvex/LocalCalendar.h"

View::View(std::optional<qint64> instant) {
    // Without an instant, the month comes from the replaceable clock.
    const auto f = LocalCalendar::fieldsOf(instant.value_or(LocalCalendar::now()));
    _year = f.year;
    _month = f.month;
}

void View::setYear(int year) {
    _year = year;
    fireViewChanged();
}

void View::setMonth(int month) {
    _month = month;
    fireViewChanged();
}

void View::incMonth() {
    // Only exactly 11 wraps, so an unchecked month of 12 from setMonth steps to 13.
    if (_month == 11) {
        _month = 0;
        ++_year;
    } else {
        ++_month;
    }
    fireViewChanged();
}

void View::decMonth() {
    if (_month == 0) {
        _month = 11;
        --_year;
    } else {
        --_month;
    }
    fireViewChanged();
}

void View::incYear() {
    ++_year;
    fireViewChanged();
}

void View::decYear() {
    --_year;
    fireViewChanged();
}

qint64 View::getDate(int day) const { return LocalCalendar::midnight(_year, _month, day); }

void View::fireViewChanged() {
    const ChangeEvent event(this);
    _viewChangeListeners.fire([&](ChangeListener& l) { l.stateChanged(event); });
}
