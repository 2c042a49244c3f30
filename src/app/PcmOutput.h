#pragma once
// Where the alarm sound goes: a playback device taking interleaved signed 16-bit frames.
// Only the alarm-sound thread uses it; other threads ask that thread to cut the sound off
// instead of touching the device themselves.
#include <cstddef>
#include <cstdint>
#include <functional>

class PcmOutput {
public:
    virtual ~PcmOutput() = default;

    // Opens the device; false when there is none (then nothing is played or reported).
    virtual bool open() = 0;
    // Sets the stream's rate and channel count; AudioFailure when the device refuses them.
    virtual void configure(int rate, int channels) = 0;
    // Writes frames, blocking while the device's buffer is full; AudioFailure on failure.
    virtual void write(const int16_t* samples, std::size_t frames) = 0;
    // Waits until everything written has been heard; once cut() is true, drops the rest at once.
    virtual void drain(const std::function<bool()>& cut) = 0;
    // Discards whatever is not yet heard.
    virtual void drop() = 0;
    // Closes the device (does nothing when it is not open).
    virtual void close() = 0;
};
