#pragma once
// The month the picker shows. setYear/setMonth store what they are given unchecked; readers
// that index by month must guard.
#include "jcalvex/ChangeListener.h"
#include "utils/core/ListenerList.h"

#include <QString>
#include <optional>

class View {
public:
    // The month of the instant; none means the current month.
    explicit View(std::optional<qint64> instant = std::nullopt);
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    int getYear() const { return _year; }
    int getMonth() const { return _month; }
    void setYear(int year);
    void setMonth(int month);

    // Each step notifies once, whether or not anything changed.
    void incMonth();
    void decMonth();
    void incYear();
    void decYear();

    // Local midnight of the given day of the shown month (rolls over outside the month).
    qint64 getDate(int day) const;

    void addViewChangedListener(ChangeListener* listener) { _viewChangeListeners.add(listener); }
    void removeViewChangedListener(ChangeListener* listener) { _viewChangeListeners.remove(listener); }
    void fireViewChanged();

    QString toString() const { return QStringLiteral("View: year=%1, month=%2").arg(_year).arg(_month); }

private:
    int _year;
    int _month;
    ListenerList<ChangeListener> _viewChangeListeners;
};
