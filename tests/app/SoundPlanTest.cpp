/*
 * Checks SoundPlan::next, which takes the sound setting, whether anything has fired, the start of
 * the current ringing period and the clock. From these it decides whether to play now, wait before
 * the next round, or go idle. A table of cases covers the ends of a period, the wait left after
 * the play pause, millisecond values beyond 32 bits, and a clock set back. Two checks on the wait
 * alone follow the table.
 */
#include "app/SoundPlan.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Action = SoundPlan::Action;

TEST(SoundPlan, FollowsTheClockAndTheSettings) {
    // A periodStart of 0 means no period is running. Times are in milliseconds, while
    // durationSeconds and repeatSeconds are in seconds.
    struct Case {
        bool enabled;
        bool fired;
        qint64 periodStart;
        qint64 now;
        int durationSeconds;
        int repeatSeconds;
        SoundPlan::Step expected;
        const char* why;
    };
    // Worked example, fifth case: 31000 - 1000 = 30000 ms reaches the 30 s duration, so the plan
    // waits 60000 - 4000 = 56000 ms. That is the repeat less the pause passed to next.
    const Case cases[] = {
        {false, true, 5000, 9000, 60, 600, {Action::Idle, 0, 0ms}, "sound off ends the period"},
        {true, false, 5000, 9000, 60, 600, {Action::Idle, 0, 0ms}, "nothing fired ends the period"},
        {true, true, 0, 1000, 0, 600, {Action::Play, 1000, 4000ms}, "a new period starts now"},
        {true, true, 1000, 30999, 30, 60, {Action::Play, 1000, 4000ms}, "last play before the duration ends"},
        {true, true, 1000, 31000, 30, 60, {Action::RepeatWait, 0, 56000ms}, "the pause is part of the silence"},
        {true, true, 1000, 31000, 30, 4, {Action::RepeatWait, 0, 0ms}, "repeat equal to the pause: no wait"},
        {true, true, 1000, 31000, 30, 3, {Action::RepeatWait, 0, 0ms}, "repeat below the pause: no wait"},
        {true, true, 1000, 11000, 2200000, 60, {Action::Play, 1000, 4000ms}, "ms of a long duration exceed 32 bits"},
        {true, true, 1000, 1000000000000, 0, 60, {Action::Play, 1000, 4000ms}, "duration 0 plays until attended"},
        {true, true, 0, 5000, 30, 2200000, {Action::Play, 5000, 4000ms}, "first pass of a period always plays"},
        {true, true, 7200000, 3630000, 30, 60, {Action::Play, 3630000, 4000ms},
         "clock set back an hour mid-period: the period starts again now"},
        {true, true, 3630000, 3660000, 30, 60, {Action::RepeatWait, 0, 56000ms},
         "... and ends after its duration, not an hour later"},
    };
    for (const Case& c : cases) {
        // The last argument is the pause after each play. With 4000ms it is the wait returned with
        // every Play.
        EXPECT_EQ(SoundPlan::next(c.enabled, c.fired, c.periodStart, c.now, c.durationSeconds, c.repeatSeconds, 4000ms),
                  c.expected)
            << c.why;
    }
    // A long repeat delay in ms exceeds 32 bits too.
    EXPECT_EQ(SoundPlan::next(true, true, 1000, 40000, 30, 2200000, 4000ms).wait, 2199996000ms);
    // The pause taken off the silence is the one the thread uses.
    EXPECT_EQ(SoundPlan::next(true, true, 1000, 40000, 30, 1, 40ms).wait, 960ms);
}
