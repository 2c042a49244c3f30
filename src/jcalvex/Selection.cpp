/*
 * Keeps the chosen days and times as optional pieces and builds instants from them through
 * LocalCalendar on demand. Each mutator stores first and notifies after, so listeners see the new
 * state. set() turns a day click into those mutators according to the mode and to which ends are
 * filled.
 */
#include "Selection.h"

#include "jcalvex/LocalCalendar.h"

#include <utility>

Selection::Selection(std::optional<qint64> instant) : _selectingRange(false) {
    if (instant) {
        _start = YearMonthDay(instant);
        _startTime = HourMinute(instant);
    }
}

Selection::Selection(const std::optional<Calvex>& range) : _selectingRange(true) {
    if (!range)
        return;
    if (range->getStart()) {
        _start = YearMonthDay(range->getStart());
        _startTime = HourMinute(range->getStart());
    }
    if (range->getEnd()) {
        if (range->getStart()) {
            _end = YearMonthDay(range->getEnd());
            _endTime = HourMinute(range->getEnd());
        } else {
            _start = YearMonthDay(range->getEnd());
            _startTime = HourMinute(range->getEnd());
        }
    }
}

std::optional<qint64> Selection::instantOf(const std::optional<YearMonthDay>& day,
                                           const std::optional<HourMinute>& time) {
    if (!day)
        return std::nullopt;
    // A day without a time falls back to the day's own midnight.
    if (!time)
        return day->getDate();
    return LocalCalendar::instant(day->getYear(), day->getMonth(), day->getDay(), time->getHour(),
                                  time->getMinute());
}

std::optional<qint64> Selection::getStartDate() const { return instantOf(_start, _startTime); }
std::optional<qint64> Selection::getEndDate() const { return instantOf(_end, _endTime); }

// Single mode needs only a start; range mode needs both ends.
bool Selection::isValid() const { return _start && (!_selectingRange || _end); }

bool Selection::isSelected(const YearMonthDay& day) const {
    // An end left over in single mode does not count as selected.
    return day == _start || (_selectingRange && day == _end);
}

std::optional<HourMinute> Selection::getTime(const YearMonthDay& day) const {
    // Unlike isSelected, this consults the end in either mode, and the start wins when both ends
    // are the same day.
    if (day == _start)
        return _startTime;
    if (day == _end)
        return _endTime;
    return std::nullopt;
}

void Selection::set(const YearMonthDay& day) {
    if (!_selectingRange) {
        setStart(day);
    } else if (!_start) {
        // The first click in range mode fills both ends with the same day, giving a one-day range
        // and two notifications.
        setStart(day);
        if (!_end)
            setEnd(day);
    } else if (!_end) {
        setEnd(day);
    } else if (day == *_end) {
        swap();
    } else {
        setEnd(day);
    }
}

void Selection::setStart(const std::optional<YearMonthDay>& day) {
    _start = day;
    fireSelectionChanged();
}

void Selection::setEnd(const std::optional<YearMonthDay>& day) {
    _end = day;
    fireSelectionChanged();
}

void Selection::setStartTime(const std::optional<HourMinute>& time) {
    _startTime = time;
    fireSelectionChanged();
}

void Selection::setEndTime(const std::optional<HourMinute>& time) {
    _endTime = time;
    fireSelectionChanged();
}

void Selection::setTime(const YearMonthDay& day, const HourMinute& time) {
    if (day == _start)
        setStartTime(time);
    else if (day == _end)
        setEndTime(time);
}

void Selection::swap() {
    // Times travel with their days, and listeners hear one notification for the whole swap.
    std::swap(_start, _end);
    std::swap(_startTime, _endTime);
    fireSelectionChanged();
}

void Selection::clear() {
    // The mode stays; only the chosen days and times go.
    _start.reset();
    _startTime.reset();
    _end.reset();
    _endTime.reset();
    fireSelectionChanged();
}

void Selection::fireSelectionChanging() {
    const ChangeEvent event(this);
    _selectionChangingListeners.fire([&](ChangeListener& l) { l.stateChanged(event); });
}

void Selection::fireSelectionChanged() {
    const ChangeEvent event(this);
    _selectionChangeListeners.fire([&](ChangeListener& l) { l.stateChanged(event); });
}

QString Selection::toString() const {
    // Empty parts read "null", e.g. "Selection: Start=null null, End=null null".
    auto text = [](const auto& value) { return value ? value->toString() : QStringLiteral("null"); };
    return QStringLiteral("Selection: Start=") + text(_start) + u' ' + text(_startTime) + QStringLiteral(", End=") +
           text(_end) + u' ' + text(_endTime);
}
