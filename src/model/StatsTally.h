#pragma once
// The counts of the status bar, kept as items join the list, leave it and change, so that
// counting a long list costs no more than counting a short one (an import adds items one by
// one and the bar is refreshed after each). Items move it under their own lock, the list
// reads it under its lock; its own lock is always taken last and nothing is called under it.
#include <mutex>

class StatsTally {
public:
    // What one item adds to the counts.
    struct Share {
        bool completed = false;
        bool openAlarm = false; // an alarm set on an item that is not completed
        bool fired = false;
        bool operator==(const Share&) const = default;
    };
    struct Counts {
        int completed = 0;
        int openAlarms = 0;
        int fired = 0;
        bool operator==(const Counts&) const = default;
    };

    // An item listed times more (fewer, when negative) with the given share.
    void add(const Share& share, int times) {
        std::lock_guard lock(_mutex);
        apply(share, times);
    }
    // A listed item's share changed from before to after; it is listed times.
    void change(const Share& before, const Share& after, int times) {
        if (before == after || times == 0)
            return;
        std::lock_guard lock(_mutex);
        apply(before, -times);
        apply(after, times);
    }
    Counts counts() const {
        std::lock_guard lock(_mutex);
        return _counts;
    }

private:
    void apply(const Share& share, int times) {
        _counts.completed += share.completed ? times : 0;
        _counts.openAlarms += share.openAlarm ? times : 0;
        _counts.fired += share.fired ? times : 0;
    }

    mutable std::mutex _mutex;
    Counts _counts;
};
