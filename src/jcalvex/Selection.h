#pragma once
// The user's choice in the picker: one day (single mode) or two (range mode), each with an
// optional time. Every mutator notifies the changed listeners once; the changing listeners are
// asked only by the month grid before a click changes anything, and may veto it by throwing
// InvalidTimeException. Nothing here validates fields.
#include "jcalvex/Calvex.h"
#include "jcalvex/ChangeListener.h"
#include "jcalvex/HourMinute.h"
#include "jcalvex/YearMonthDay.h"
#include "utils/core/ListenerList.h"

#include <optional>

class Selection {
public:
    // Single mode: the instant's day and time, or nothing chosen.
    explicit Selection(std::optional<qint64> instant);
    // Range mode: the range's days and times; a range with only an end starts at that end.
    explicit Selection(const std::optional<Calvex>& range);
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    const std::optional<YearMonthDay>& getStart() const { return _start; }
    const std::optional<HourMinute>& getStartTime() const { return _startTime; }
    const std::optional<YearMonthDay>& getEnd() const { return _end; }
    const std::optional<HourMinute>& getEndTime() const { return _endTime; }
    bool isSelectingRange() const { return _selectingRange; }

    // The day at its time (seconds 0), or at midnight without a time; none without a day.
    std::optional<qint64> getStartDate() const;
    std::optional<qint64> getEndDate() const;

    bool isValid() const;
    bool isSelected(const YearMonthDay& day) const;
    std::optional<HourMinute> getTime(const YearMonthDay& day) const;

    // The effect of clicking a day.
    void set(const YearMonthDay& day);
    void setStart(const std::optional<YearMonthDay>& day);
    void setEnd(const std::optional<YearMonthDay>& day);
    void setStartTime(const std::optional<HourMinute>& time);
    void setEndTime(const std::optional<HourMinute>& time);
    // Sets the time of the day when it is the start or the end; otherwise does nothing.
    void setTime(const YearMonthDay& day, const HourMinute& time);
    void swap();
    void clear();

    void addSelectionChangingListener(ChangeListener* l) { _selectionChangingListeners.add(l); }
    void removeSelectionChangingListener(ChangeListener* l) { _selectionChangingListeners.remove(l); }
    void addSelectionChangedListener(ChangeListener* l) { _selectionChangeListeners.add(l); }
    void removeSelectionChangedListener(ChangeListener* l) { _selectionChangeListeners.remove(l); }
    void fireSelectionChanging();
    void fireSelectionChanged();

    QString toString() const;

private:
    static std::optional<qint64> instantOf(const std::optional<YearMonthDay>& day,
                                           const std::optional<HourMinute>& time);

    std::optional<YearMonthDay> _start;
    std::optional<HourMinute> _startTime;
    std::optional<YearMonthDay> _end;
    std::optional<HourMinute> _endTime;
    ListenerList<ChangeListener> _selectionChangeListeners;
    ListenerList<ChangeListener> _selectionChangingListeners;
    bool _selectingRange;
};
