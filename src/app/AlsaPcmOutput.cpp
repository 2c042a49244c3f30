#include "AlsaPcmOutput.h"

#include "AudioFailures.h"

#include <alsa/asoundlib.h>
#include <algorithm>
#include <mutex>
#include <thread>

namespace {

// ALSA prints its own complaints to stderr (a missing card, no server); a missing device is
// an ordinary state here, so they are silenced.
void silentErrorHandler(const char*, int, const char*, int, const char*, ...) {}

AudioFailure failure(const char* what, int error) {
    return AudioFailure(QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromUtf8(snd_strerror(error)));
}

} // namespace

AlsaPcmOutput::AlsaPcmOutput(QByteArray device) : _device(std::move(device)) {
    static std::once_flag silenced;
    std::call_once(silenced, [] { snd_lib_error_set_handler(&silentErrorHandler); });
}

AlsaPcmOutput::~AlsaPcmOutput() {
    close();
}

bool AlsaPcmOutput::open() {
    close();
    // alsa-lib keeps its configuration, and with it whether a sound server was running when
    // it was read; reading it afresh lets a server that started since be used.
    snd_config_update_free_global();
    snd_pcm_t* pcm = nullptr;
    // Non-blocking open: a card held by another program must not hang this thread.
    if (snd_pcm_open(&pcm, _device.constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    snd_pcm_nonblock(pcm, 0);
    _pcm = pcm;
    return true;
}

void AlsaPcmOutput::configure(int rate, int channels) {
    const int error = snd_pcm_set_params(_pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                                         static_cast<unsigned>(channels), static_cast<unsigned>(rate), 1, LATENCY_US);
    if (error < 0)
        throw failure("Cannot play the sound's format", error);
    _rate = rate;
    _channels = channels;
}

void AlsaPcmOutput::write(const int16_t* samples, std::size_t frames) {
    while (frames > 0) {
        const snd_pcm_sframes_t written = snd_pcm_writei(_pcm, samples, frames);
        if (written < 0) {
            // An underrun (this thread was late) or a suspend is recovered; anything else fails.
            const int error = snd_pcm_recover(_pcm, static_cast<int>(written), 1);
            if (error < 0)
                throw failure("Cannot play the sound", error);
            continue;
        }
        samples += static_cast<std::size_t>(written) * static_cast<std::size_t>(_channels);
        frames -= static_cast<std::size_t>(written);
    }
}

void AlsaPcmOutput::drain(const std::function<bool()>& cut) {
    // A blocking drain could not be cut off, so the remaining delay is polled instead.
    if (snd_pcm_state(_pcm) == SND_PCM_STATE_PREPARED)
        snd_pcm_start(_pcm); // a sound shorter than the start threshold has not begun yet
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline;
    bool first = true;
    while (!cut()) {
        if (snd_pcm_state(_pcm) != SND_PCM_STATE_RUNNING)
            return; // played out (an underrun after the last frame) or failed
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(_pcm, &delay) < 0 || delay <= 0)
            return;
        const auto left = std::chrono::milliseconds(delay * 1000 / std::max(_rate, 1));
        if (first) {
            // A device whose delay never falls must not hold the thread for ever.
            deadline = Clock::now() + left + std::chrono::seconds(1);
            first = false;
        } else if (Clock::now() > deadline) {
            return;
        }
        std::this_thread::sleep_for(std::clamp(left, std::chrono::milliseconds(1), DRAIN_STEP));
    }
    drop();
}

void AlsaPcmOutput::drop() {
    if (_pcm)
        snd_pcm_drop(_pcm);
}

void AlsaPcmOutput::close() {
    if (_pcm) {
        snd_pcm_close(_pcm);
        _pcm = nullptr;
    }
}
