/*
 * FakePcmState is shared between the test thread and the sound thread that writes through
 * FakePcmOutput; its fields are read and written under its mutex, and changed wakes a write held
 * by hold(). Each successful open appends a Play, and configure, write, drain, drop and close all
 * act on the last Play, so they rely on an earlier open having succeeded. write waits while writes
 * are held, records frames × channels samples, counts the write, then sleeps blockTime outside the
 * lock to pace like a device.
 */
#pragma once
// A playback device for the alarm-sound tests: records every play, can refuse to open or to
// take a format, paces writes like a device and can hold a write until the test releases it.
#include "app/AudioFailures.h"
#include "app/PcmOutput.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct FakePcmState {
    struct Play {
        int rate = 0;
        int channels = 0;
        std::vector<int16_t> samples;
        std::size_t writes = 0;
        // Counted in frames, not samples: for a stereo play, 441 frames are 882 samples.
        std::size_t largestWrite = 0; // frames
        bool drained = false;
        bool dropped = false;
        bool closed = false;
    };

    mutable std::mutex mutex;
    std::condition_variable changed;
    // Settings made by the test.
    bool deviceAvailable = true;
    bool refuseFormat = false;
    // -1 matches no write index, so by default no write fails.
    int failWriteNumber = -1; // the write (0-based, per play) that fails
    std::chrono::milliseconds blockTime{1};
    bool holdWrites = false;
    // Observed.
    int openAttempts = 0;
    std::vector<Play> plays;
    bool writeHeld = false; // a write is waiting for release()

    // Runs f under the lock and returns its result by value, so the accessors below hand out
    // copies and never references into plays.
    template <class F>
    auto with(F f) const {
        std::lock_guard lock(mutex);
        return f();
    }
    int opens() const {
        return with([&] { return openAttempts; });
    }
    void setDeviceAvailable(bool available) {
        std::lock_guard lock(mutex);
        deviceAvailable = available;
    }
    std::size_t playCount() const {
        return with([&] { return plays.size(); });
    }
    // at throws std::out_of_range when no play with this index has been opened yet.
    Play play(std::size_t i) const {
        return with([&] { return plays.at(i); });
    }
    // Holds every following write until release().
    void hold() {
        std::lock_guard lock(mutex);
        holdWrites = true;
    }
    bool isWriteHeld() const {
        return with([&] { return writeHeld; });
    }
    void release() {
        std::lock_guard lock(mutex);
        holdWrites = false;
        // Wakes a write waiting in write's condition wait; clearing holdWrites first makes its
        // predicate true.
        changed.notify_all();
    }
};

class FakePcmOutput : public PcmOutput {
public:
    explicit FakePcmOutput(std::shared_ptr<FakePcmState> state) : _state(std::move(state)) {}

    bool open() override {
        std::lock_guard lock(_state->mutex);
        ++_state->openAttempts;
        if (!_state->deviceAvailable)
            return false;
        // A refused open adds no Play, so playCount counts only opens that succeeded while opens
        // counts every attempt.
        _state->plays.emplace_back();
        _open = true;
        return true;
    }
    void configure(int rate, int channels) override {
        std::lock_guard lock(_state->mutex);
        // Throwing before anything is recorded leaves this play's rate and channels at 0.
        if (_state->refuseFormat)
            throw AudioFailure("format refused");
        current().rate = rate;
        current().channels = channels;
    }
    void write(const int16_t* samples, std::size_t frames) override {
        std::chrono::milliseconds pace;
        {
            std::unique_lock lock(_state->mutex);
            // writeHeld is true only while this write is waiting, which lets a test see that the
            // sound thread is blocked inside a write; when nothing is held the wait returns at
            // once.
            _state->writeHeld = _state->holdWrites;
            _state->changed.wait(lock, [&] { return !_state->holdWrites; });
            _state->writeHeld = false;
            FakePcmState::Play& p = current();
            // Checked before the samples are stored, so a failing write adds no samples and is not
            // counted: with failWriteNumber 3, writes stays at 3.
            if (int(p.writes) == _state->failWriteNumber)
                throw AudioFailure("device gone");
            p.samples.insert(p.samples.end(), samples, samples + frames * std::size_t(p.channels));
            ++p.writes;
            p.largestWrite = std::max(p.largestWrite, frames);
            pace = _state->blockTime;
        }
        // The pacing sleep is taken outside the lock so the test thread can read the state while a
        // write is under way.
        std::this_thread::sleep_for(pace);
    }
    void drain(const std::function<bool()>& cut) override {
        // When cut reports true the play is dropped instead of drained, so drain never marks a
        // play both drained and dropped.
        if (cut()) {
            drop();
            return;
        }
        std::lock_guard lock(_state->mutex);
        current().drained = true;
    }
    void drop() override {
        std::lock_guard lock(_state->mutex);
        current().dropped = true;
    }
    void close() override {
        std::lock_guard lock(_state->mutex);
        // A close after a failed open or a second close marks nothing: the failed open added no
        // Play of its own, and plays.back() would be another play's, or absent.
        if (_open)
            current().closed = true;
        _open = false;
    }

private:
    FakePcmState::Play& current() { return _state->plays.back(); }

    std::shared_ptr<FakePcmState> _state;
    bool _open = false;
};
