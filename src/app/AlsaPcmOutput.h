#pragma once
// The alarm sound through ALSA's "default" device, which is the PulseAudio server when one
// runs (the pulse plugin) and the sound card otherwise.
#include "PcmOutput.h"

#include <QByteArray>
#include <chrono>

struct _snd_pcm;

class AlsaPcmOutput : public PcmOutput {
public:
    // Buffer latency: short enough that a drop is heard at once, long enough not to stutter.
    static constexpr unsigned LATENCY_US = 150000;
    // Steps in which a drain looks for a cut.
    static constexpr std::chrono::milliseconds DRAIN_STEP{20};

    explicit AlsaPcmOutput(QByteArray device = QByteArrayLiteral("default"));
    ~AlsaPcmOutput() override;

    bool open() override;
    void configure(int rate, int channels) override;
    void write(const int16_t* samples, std::size_t frames) override;
    void drain(const std::function<bool()>& cut) override;
    void drop() override;
    void close() override;

private:
    QByteArray _device;
    _snd_pcm* _pcm = nullptr;
    int _rate = 0;
    int _channels = 0;
};
