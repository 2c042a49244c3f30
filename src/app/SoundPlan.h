#pragma once
// When the alarm sound plays, pauses and keeps silent: a pure function of the clock and the
// settings, so the schedule can be checked case by case without a thread or a device.
#include <QtGlobal>
#include <chrono>

class SoundPlan {
public:
    enum class Action {
        Idle,      // nothing to play: sound off or no item fired; the period is over
        Play,      // play once, then pause `wait`
        RepeatWait // the period's duration has run out: keep silent `wait`, then a new period
    };

    struct Step {
        Action action;
        // The period start to keep: for Play the (possibly new) start, else 0.
        qint64 periodStart;
        std::chrono::milliseconds wait;

        bool operator==(const Step&) const = default;
    };

    // enabled, fired: whether sound is on and some item is in the fired state; periodStart:
    // the first play of the running period (0 = none); now: ms since 1970; durationSeconds
    // (0 = until attended) and repeatDelaySeconds: the settings; pauseDelay: the pause after
    // every play, which the silence between periods already includes.
    static Step next(bool enabled, bool fired, qint64 periodStart, qint64 now, int durationSeconds,
                     int repeatDelaySeconds, std::chrono::milliseconds pauseDelay);
};
