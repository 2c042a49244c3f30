#include "SoundPlan.h"

SoundPlan::Step SoundPlan::next(bool enabled, bool fired, qint64 periodStart, qint64 now, int durationSeconds,
                                int repeatDelaySeconds, std::chrono::milliseconds pauseDelay) {
    using std::chrono::milliseconds;
    if (!enabled || !fired)
        return {Action::Idle, 0, milliseconds(0)};
    // A clock set back during a period starts the period afresh: counted from the old start, the
    // sound would go on for as long as the clock was set back.
    if (periodStart == 0 || now < periodStart)
        periodStart = now;
    // Widened before multiplying: a long duration in ms does not fit in 32 bits.
    const qint64 duration = qint64(durationSeconds) * 1000;
    if (duration == 0 || now < periodStart + duration)
        return {Action::Play, periodStart, pauseDelay};
    const qint64 silence = qint64(repeatDelaySeconds) * 1000 - pauseDelay.count();
    return {Action::RepeatWait, 0, milliseconds(silence > 0 ? silence : 0)};
}
