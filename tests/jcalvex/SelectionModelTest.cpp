/*
 * Google Tests for the date-selection model: how `Selection` reacts to clicks and setters in range
 * and single mode, how `View` steps months, and how `LocalCalendar` turns wall-clock fields into
 * epoch milliseconds across daylight-saving gaps, repeated hours and the ends of the 64-bit range.
 * A `Recorder` listener counts notifications and logs them, and can be told to throw, so tests can
 * check notification order and what a failure does. `YearMonthDay` and `LocalCalendar` take
 * zero-based months, while `localMs` takes calendar months: `YearMonthDay(2006, 5, 10)` is 10 June
 * 2006 and matches `localMs(2006, 6, 10)`.
 */
#include "jcalvex/Calvex.h"
#include "jcalvex/LocalCalendar.h"
#include "jcalvex/Selection.h"
#include "jcalvex/View.h"

#include "CalvexTestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace calvextest;

namespace {

// Keeps the source of the last event and a call count. It appends its name to an optional shared
// log, so several recorders can show the order in which one notification round reached them.
class Recorder : public ChangeListener {
public:
    Recorder(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    void stateChanged(const ChangeEvent& e) override {
        // The source and count are stored before the throw, so a failing recorder still shows that
        // it was reached.
        source = e.getSource();
        ++count;
        if (_log)
            _log->push_back(_name);
        // It throws only after logging, so the log ends with the listener that stopped the round.
        if (fail)
            throw std::runtime_error(_name);
    }
    int count = 0;
    const void* source = nullptr;
    bool fail = false;

private:
    // May be null; then nothing is logged and only the count and source are kept.
    std::vector<std::string>* _log;
    std::string _name;
};

// The guard member lives for the whole test body, so every TEST_F of this fixture converts local
// times in Europe/Berlin. The June 2006 dates used below fall in summer time.
class Berlin : public ::testing::Test {
protected:
    ZoneGuard zone{"Europe/Berlin"};
};

// Zero-based months: these are 10, 20 and 25 June 2006.
const YearMonthDay D1(2006, 5, 10);
const YearMonthDay D2(2006, 5, 20);
const YearMonthDay D3(2006, 5, 25);

} // namespace

// An empty optional `Calvex` gives a selection in range mode. The times are set before any day is
// clicked, so the final check can show that they moved with the ends.
TEST_F(Berlin, RangeClickRule) {
    Selection s{std::optional<Calvex>()};
    Recorder changed(nullptr, "c");
    s.addSelectionChangedListener(&changed);
    s.setStartTime(HourMinute(8, 0));
    s.setEndTime(HourMinute(17, 30));
    // Each time setter notifies, so the counter is cleared to count only the clicks.
    changed.count = 0;

    struct Step {
        YearMonthDay click;
        YearMonthDay start;
        YearMonthDay end;
        int notifications;
    };
    // Trace of the table. The first click on D1 sets both start and end, giving two notifications.
    // D2 differs from both ends, so it becomes the end. A click on D2, now the end, swaps the ends
    // in one notification. D3 matches neither end and replaces the end.
    const Step steps[] = {
        {D1, D1, D1, 2}, // first click fills both ends
        {D2, D1, D2, 1},
        {D2, D2, D1, 1}, // clicking the end swaps the ends with their times
        {D3, D2, D3, 1},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.click.toString().toStdString());
        changed.count = 0;
        s.set(st.click);
        EXPECT_EQ(s.getStart(), st.start);
        EXPECT_EQ(s.getEnd(), st.end);
        EXPECT_EQ(changed.count, st.notifications);
        EXPECT_EQ(changed.source, &s);
    }
    // The times swapped once, with the ends, at the third click. The fourth click only replaced
    // the end day, so 17:30 stays on the start.
    EXPECT_EQ(s.getStartTime(), HourMinute(17, 30));
    EXPECT_EQ(s.getEndTime(), HourMinute(8, 0));
}

TEST_F(Berlin, SingleModeClickKeepsTheTime) {
    // A selection built from an instant is in single mode. A click moves the start day but keeps
    // its 09:17 time and leaves the end empty. The old day, 14 June (month 5), is then no longer
    // selected.
    Selection s(localMs(2006, 6, 14, 9, 17));
    Recorder changed(nullptr, "c");
    s.addSelectionChangedListener(&changed);
    s.set(D2);
    EXPECT_EQ(s.getStart(), D2);
    EXPECT_EQ(s.getStartTime(), HourMinute(9, 17));
    EXPECT_FALSE(s.getEnd());
    EXPECT_EQ(changed.count, 1);
    EXPECT_FALSE(s.isSelected(YearMonthDay(2006, 5, 14)));
    EXPECT_TRUE(s.isSelected(D2));
}

// A single-mode selection is valid once it has a start. A range selection needs both ends, in
// either order. `getStartDate` joins the start day and start time into local epoch milliseconds.
TEST_F(Berlin, ValidityAndInstants) {
    Selection single{std::optional<qint64>()};
    EXPECT_FALSE(single.isValid());
    EXPECT_FALSE(single.getStartDate());
    single.set(D1);
    EXPECT_TRUE(single.isValid());
    EXPECT_EQ(single.getStartDate(), localMs(2006, 6, 10));

    Selection range{std::optional<Calvex>()};
    range.setStart(D2);
    EXPECT_FALSE(range.isValid());
    range.setEnd(D1); // end before start still counts
    EXPECT_TRUE(range.isValid());

    Selection late(std::optional<qint64>{});
    // Month 11 is December, so this is 31 December 2006.
    late.setStart(YearMonthDay(2006, 11, 31));
    late.setStartTime(HourMinute(23, 45));
    EXPECT_EQ(late.getStartDate(), localMs(2006, 12, 31, 23, 45));
    // Seconds and milliseconds of the initial instant are dropped.
    Selection exact(localMs(2006, 6, 14, 9, 17) + 42'123);
    EXPECT_EQ(exact.getStartDate(), localMs(2006, 6, 14, 9, 17));
}

// The `Calvex` constructor splits each instant into a day and a time and does not reorder them,
// even though this start falls after the end. With only an end, that end becomes the start and the
// end stays empty, so the selection is not valid. With no `Calvex` there is no start, but the mode
// is still range.
TEST_F(Berlin, RangeConstructorTakesDaysAndTimes) {
    const qint64 s = localMs(2006, 6, 20, 10, 0);
    const qint64 e = localMs(2006, 6, 10, 8, 0);
    Selection both(std::optional<Calvex>(Calvex(s, e)));
    EXPECT_EQ(both.getStart(), YearMonthDay(2006, 5, 20));
    EXPECT_EQ(both.getStartTime(), HourMinute(10, 0));
    EXPECT_EQ(both.getEnd(), YearMonthDay(2006, 5, 10));
    EXPECT_EQ(both.getEndTime(), HourMinute(8, 0));

    Selection endOnly(std::optional<Calvex>(Calvex(std::nullopt, e)));
    EXPECT_EQ(endOnly.getStart(), YearMonthDay(2006, 5, 10));
    EXPECT_EQ(endOnly.getStartTime(), HourMinute(8, 0));
    EXPECT_FALSE(endOnly.getEnd());
    EXPECT_FALSE(endOnly.isValid());

    Selection none{std::optional<Calvex>()};
    EXPECT_FALSE(none.getStart());
    EXPECT_TRUE(none.isSelectingRange());
}

// `setTime` on a day that is neither end changes nothing and does not notify. When start and end
// are the same day, only the start's time is set. `getTime` reads the end's time even in single
// mode, where `isSelected` is false for that day.
TEST_F(Berlin, SetTimeAndGetTime) {
    Selection s{std::optional<Calvex>()};
    s.setStart(D1);
    s.setEnd(D1);
    Recorder changed(nullptr, "c");
    s.addSelectionChangedListener(&changed);
    s.setTime(D2, HourMinute(5, 0));
    EXPECT_EQ(changed.count, 0);
    EXPECT_FALSE(s.getStartTime());
    s.setTime(D1, HourMinute(6, 0)); // start and end the same day: the start's time
    EXPECT_EQ(s.getStartTime(), HourMinute(6, 0));
    EXPECT_FALSE(s.getEndTime());
    EXPECT_EQ(changed.count, 1);

    Selection single{std::optional<qint64>()};
    single.setEnd(D3);
    single.setEndTime(HourMinute(7, 15));
    EXPECT_EQ(single.getTime(D3), HourMinute(7, 15)); // the mode is not consulted
    EXPECT_FALSE(single.isSelected(D3));
}

// Index 32 of the December 2006 view falls on 1 January 2007. Index 0 of the March 2024 view is 29
// February, the leap day. A month field of 12 rolls into January of the next year.
TEST_F(Berlin, CalendarRollsOverAndCrossesDaylightSavingGaps) {
    View december(localMs(2006, 12, 5));
    EXPECT_EQ(december.getDate(32), localMs(2007, 1, 1));
    View march(localMs(2024, 3, 5));
    EXPECT_EQ(march.getDate(0), localMs(2024, 2, 29));
    EXPECT_EQ(YearMonthDay(2006, 12, 1).getDate(), localMs(2007, 1, 1));

    // 02:30 does not exist on 31 March 2024 in Berlin: read with the winter offset.
    EXPECT_EQ(LocalCalendar::instant(2024, 2, 31, 2, 30),
              QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC).toMSecsSinceEpoch());
    Selection gap{std::optional<qint64>()};
    gap.setStart(YearMonthDay(2024, 2, 31));
    gap.setStartTime(HourMinute(2, 30));
    EXPECT_EQ(gap.getStartDate(), QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC).toMSecsSinceEpoch());
    // Hours past the day roll into the next one.
    EXPECT_EQ(LocalCalendar::instant(2006, 5, 14, 25, 0), localMs(2006, 6, 15, 1, 0));
}

// Month 10 is November. The first valid local moment, 01:00, is 03:00 UTC at the new -02:00
// offset.
TEST(LocalCalendar, MidnightInsideAGapIsTheFirstValidMoment) {
    // Sao Paulo moved its clocks at midnight: 2018-11-04 starts at 01:00.
    ZoneGuard zone("America/Sao_Paulo");
    const qint64 start = LocalCalendar::midnight(2018, 10, 4);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(start, Qt::LocalTime).time(), QTime(1, 0));
    EXPECT_EQ(start, QDateTime(QDate(2018, 11, 4), QTime(3, 0), Qt::UTC).toMSecsSinceEpoch());
}

// A repeated wall time resolves to its earlier, summer-offset instant. Berlin 02:36 gives 00:36
// UTC at +02:00. 03:00 happens only once, so it gives 02:00 UTC at +01:00. Havana's first midnight
// is at -04:00, which is 04:00 UTC.
TEST(LocalCalendar, AWallTimeThatHappensTwiceIsItsFirstOccurrence) {
    struct Case {
        const char* zone;
        int year, month, day, hour, minute; // month 0 = January
        QDateTime expected;                 // in UTC
    };
    const Case cases[] = {
        // Berlin turned its clocks back from 3:00 to 2:00 on 26 October 1997.
        {"Europe/Berlin", 1997, 9, 26, 2, 36, QDateTime(QDate(1997, 10, 26), QTime(0, 36), Qt::UTC)},
        {"Europe/Berlin", 1997, 9, 26, 2, 0, QDateTime(QDate(1997, 10, 26), QTime(0, 0), Qt::UTC)},
        {"Europe/Berlin", 1997, 9, 26, 3, 0, QDateTime(QDate(1997, 10, 26), QTime(2, 0), Qt::UTC)},
        // Havana turned them back from 1:00 to 0:00 on 4 November 2018: midnight came twice.
        {"America/Havana", 2018, 10, 4, 0, 0, QDateTime(QDate(2018, 11, 4), QTime(4, 0), Qt::UTC)},
    };
    for (const Case& c : cases) {
        ZoneGuard zone(c.zone);
        // The C library remembers the offset of its last conversion; warm it up both ways.
        for (const int warm : {6, 0, 6}) {
            LocalCalendar::instant(c.year, warm, 1, 12, 0);
            EXPECT_EQ(LocalCalendar::instant(c.year, c.month, c.day, c.hour, c.minute), c.expected.toMSecsSinceEpoch())
                << c.zone << " after month " << warm;
            // Only the midnight cases also check `midnight`, which must agree with `instant` at
            // 00:00.
            if (c.hour == 0 && c.minute == 0)
                EXPECT_EQ(LocalCalendar::midnight(c.year, c.month, c.day), c.expected.toMSecsSinceEpoch()) << c.zone;
        }
    }
}

// Each instant is split into fields and rebuilt. Near the minimum and maximum values, the rebuilt
// instant must stay on the same side of now as the original. The zones include UTC and zones far
// east and far west of it, so the local offset pushes the fields both ways.
TEST(LocalCalendar, TimesAtTheEndsOfTheRangeKeepTheirSideOfNow) {
    // A damaged data file can hold any 64-bit alarm time, which the picker opens at and gives
    // back through the calendar; near the ends of the range that must not overflow.
    constexpr qint64 DAY = 24LL * 60 * 60 * 1000;
    constexpr qint64 LOWEST = std::numeric_limits<qint64>::min();
    constexpr qint64 HIGHEST = std::numeric_limits<qint64>::max();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const char* name : {"UTC", "Europe/Berlin", "Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        ZoneGuard zone(name);
        for (const qint64 time : {LOWEST, LOWEST + DAY / 2, HIGHEST - DAY / 2, HIGHEST - 60 * 60 * 1000}) {
            const LocalCalendar::Fields f = LocalCalendar::fieldsOf(time);
            const qint64 back = LocalCalendar::instant(f.year, f.month, f.day, f.hour, f.minute);
            // Fields of a time the platform cannot show are refused by the time editor.
            if (f.hour >= 0)
                EXPECT_EQ(back > now, time > now) << name << " " << time;
        }
    }
}

// Every step notifies, including a `setMonth` to the month already shown. That gives six calls:
// `incMonth`, `decMonth`, two `setMonth` calls, `incYear` and `decYear`. `incMonth` from December
// wraps to January 2007, and `decMonth` wraps back.
TEST_F(Berlin, ViewStepsAlwaysNotify) {
    View v(localMs(2006, 12, 5));
    Recorder changed(nullptr, "v");
    v.addViewChangedListener(&changed);
    v.incMonth();
    EXPECT_EQ(v.getYear(), 2007);
    EXPECT_EQ(v.getMonth(), 0);
    v.decMonth();
    EXPECT_EQ(v.getYear(), 2006);
    EXPECT_EQ(v.getMonth(), 11);
    v.setMonth(5);
    v.setMonth(5);
    v.incYear();
    EXPECT_EQ(v.getYear(), 2007);
    EXPECT_EQ(v.getMonth(), 5);
    v.decYear();
    EXPECT_EQ(changed.count, 6);
    EXPECT_EQ(changed.source, &v);
    // The text form shows the month as stored, zero-based: 5 is June.
    EXPECT_EQ(v.toString(), "View: year=2006, month=5");
}

TEST_F(Berlin, NoneMeansNow) {
    // The clock guard fixes "now" at 7 March 2010 18:05. An empty optional then yields that day,
    // with month 2 for March, that time, and a view of that month.
    ClockGuard clock(localMs(2010, 3, 7, 18, 5));
    EXPECT_EQ(YearMonthDay(std::optional<qint64>()), YearMonthDay(2010, 2, 7));
    EXPECT_EQ(HourMinute(std::optional<qint64>()), HourMinute(18, 5));
    View v;
    EXPECT_EQ(v.getYear(), 2010);
    EXPECT_EQ(v.getMonth(), 2);
}

// A listener added twice is called twice in one round. Once B throws, the exception leaves
// `setStart`, but the start is already D2. Changing listeners form a separate list:
// `fireSelectionChanging` reaches only the changing listener and not the failing B.
TEST_F(Berlin, ListenersNewestFirstTwiceAndFailureStopsTheRound) {
    std::vector<std::string> log;
    Recorder a(&log, "A");
    Recorder b(&log, "B");
    Selection s{std::optional<qint64>()};
    s.addSelectionChangedListener(&a);
    s.addSelectionChangedListener(&b);
    s.addSelectionChangedListener(&a);
    s.setStart(D1);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A"}));

    s.removeSelectionChangedListener(&a);
    log.clear();
    b.fail = true;
    EXPECT_THROW(s.setStart(D2), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
    EXPECT_EQ(s.getStart(), D2); // the field changed before the notification

    Recorder changing(&log, "veto");
    s.addSelectionChangingListener(&changing);
    log.clear();
    s.fireSelectionChanging();
    EXPECT_EQ(log, (std::vector<std::string>{"veto"}));
}

TEST_F(Berlin, TextForms) {
    // "null" stands for an absent time or end. `Calvex` equality compares both ends, so a missing
    // end differs from a present one.
    EXPECT_EQ(YearMonthDay(2006, 5, 14).toString(), "year=2006, month=5, day=14");
    EXPECT_EQ(HourMinute(9, 17).toString(), "hour=9, minute=17");
    EXPECT_EQ(qHash(YearMonthDay(2006, 5, 14)), qHash(YearMonthDay(2006, 5, 14)));
    Selection s{std::optional<qint64>()};
    s.setStart(D1);
    EXPECT_EQ(s.toString(), "Selection: Start=year=2006, month=5, day=10 null, End=null null");
    EXPECT_EQ(Calvex(1, 2), Calvex(1, 2));
    EXPECT_FALSE(Calvex(1, std::nullopt) == Calvex(1, 2));
}
