#pragma once
// A WAVE sound decoded to interleaved signed 16-bit frames, from an embedded resource or a
// user's file. Any WAVE encoding the decoder knows is accepted; other containers (which the
// decoder would read as well) are refused, since the alarm sound is specified as WAVE.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SF_INFO;

class WaveSound {
public:
    // Each throws SoundFileFailure when the sound is missing, unreadable or not WAVE.
    static std::unique_ptr<WaveSound> fromBytes(QByteArray bytes, const QString& name);
    // A Qt resource (":/...") or a file path.
    static std::unique_ptr<WaveSound> fromFile(const QString& path);
    // The stored form of the custom sound: a "file:" URL, or a plain path; any other
    // scheme is unreadable.
    static std::unique_ptr<WaveSound> fromUrl(const QString& url);

    ~WaveSound();
    WaveSound(const WaveSound&) = delete;
    WaveSound& operator=(const WaveSound&) = delete;

    int rate() const { return _rate; }
    int channels() const { return _channels; }
    qint64 frames() const { return _frames; }

    // Reads up to `frames` frames into `samples` (frames x channels values); 0 at the end.
    // Throws SoundFileFailure when the decoder reports an error.
    std::size_t read(int16_t* samples, std::size_t frames);

private:
    struct Memory;
    WaveSound() = default;
    static std::unique_ptr<WaveSound> accept(std::unique_ptr<WaveSound> sound, const SF_INFO& info,
                                             const QString& name);

    void* _file = nullptr; // SNDFILE*
    std::unique_ptr<Memory> _memory;
    int _rate = 0;
    int _channels = 0;
    qint64 _frames = 0;
    // Floating-point data is converted here: the decoder would not scale it to 16 bits.
    bool _floating = false;
    std::vector<float> _floats;
};
