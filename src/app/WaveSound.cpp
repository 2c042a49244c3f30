/*
 * Opens a WAVE sound with libsndfile, either from a path on disk or from bytes held in memory, and
 * checks its header before handing it out. Embedded Qt resources are read whole into a Memory
 * buffer that libsndfile reads through callbacks, while plain files are opened by path. Every
 * factory ends in accept, which refuses non-WAVE containers and empty headers and records the
 * rate, channels, length and whether samples are floating-point. read then delivers interleaved
 * 16-bit frames and converts floating-point data itself.
 */
#include "WaveSound.h"

#include "AudioFailures.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sndfile.h>

// The bytes of an embedded sound, read by the decoder through its virtual I/O.
struct WaveSound::Memory {
    QByteArray bytes;
    // Read offset. seek may set it past the end of bytes, which read then treats as nothing left.
    sf_count_t position = 0;

    static Memory& of(void* user) { return *static_cast<Memory*>(user); }
    static sf_count_t length(void* user) { return of(user).bytes.size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void* user) {
        Memory& m = of(user);
        // SEEK_SET and any other whence count from 0, so offset -4 from SEEK_END on 100 bytes
        // gives 96.
        sf_count_t base = whence == SEEK_CUR ? m.position : whence == SEEK_END ? m.bytes.size() : 0;
        const sf_count_t target = base + offset;
        if (target < 0)
            return -1;
        m.position = target;
        return m.position;
    }
    static sf_count_t read(void* buffer, sf_count_t count, void* user) {
        Memory& m = of(user);
        const sf_count_t left = std::max<sf_count_t>(0, m.bytes.size() - m.position);
        const sf_count_t n = std::min(count, left);
        if (n > 0)
            std::memcpy(buffer, m.bytes.constData() + m.position, static_cast<std::size_t>(n));
        m.position += n;
        return n;
    }
    // The sound is opened for reading only, so nothing is ever written.
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* user) { return of(user).position; }
};

// Closes the decoder before _memory is destroyed, because members outlive the destructor body, so
// the decoder never reads freed bytes.
WaveSound::~WaveSound() {
    if (_file)
        sf_close(static_cast<SNDFILE*>(_file));
}

std::unique_ptr<WaveSound> WaveSound::accept(std::unique_ptr<WaveSound> sound, const SF_INFO& info,
                                             const QString& name) {
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX && major != SF_FORMAT_RF64)
        throw SoundFileFailure(name + QStringLiteral(": not a WAVE sound"));
    if (info.samplerate <= 0 || info.channels <= 0)
        throw SoundFileFailure(name + QStringLiteral(": no sound in the file"));
    sound->_rate = info.samplerate;
    sound->_channels = info.channels;
    sound->_frames = info.frames;
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    sound->_floating = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    return sound;
}

std::unique_ptr<WaveSound> WaveSound::fromBytes(QByteArray bytes, const QString& name) {
    std::unique_ptr<WaveSound> sound(new WaveSound());
    // Memory lives on the heap, so the address handed to the decoder stays valid when sound is
    // moved.
    sound->_memory = std::make_unique<Memory>();
    sound->_memory->bytes = std::move(bytes);
    SF_VIRTUAL_IO io{&Memory::length, &Memory::seek, &Memory::read, &Memory::write, &Memory::tell};
    SF_INFO info{};
    sound->_file = sf_open_virtual(&io, SFM_READ, &info, sound->_memory.get());
    if (!sound->_file)
        throw SoundFileFailure(name + QStringLiteral(": ") + QString::fromUtf8(sf_strerror(nullptr)));
    return accept(std::move(sound), info, name);
}

std::unique_ptr<WaveSound> WaveSound::fromFile(const QString& path) {
    if (path.startsWith(u':')) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw SoundFileFailure(path + QStringLiteral(": ") + file.errorString());
        return fromBytes(file.readAll(), path);
    }
    // Only regular files: the decoder would block on a pipe and fail obscurely on a folder.
    if (!QFileInfo(path).isFile())
        throw SoundFileFailure(path + QStringLiteral(": no such file"));
    std::unique_ptr<WaveSound> sound(new WaveSound());
    SF_INFO info{};
    sound->_file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!sound->_file)
        throw SoundFileFailure(path + QStringLiteral(": ") + QString::fromUtf8(sf_strerror(nullptr)));
    return accept(std::move(sound), info, path);
}

std::unique_ptr<WaveSound> WaveSound::fromUrl(const QString& url) {
    const QUrl parsed(url, QUrl::TolerantMode);
    if (parsed.isLocalFile())
        return fromFile(parsed.toLocalFile());
    // A plain path with no scheme. A leading colon is refused, so a stored value cannot reach a Qt
    // resource.
    if (parsed.scheme().isEmpty() && !url.isEmpty() && !url.startsWith(u':'))
        return fromFile(url);
    throw SoundFileFailure(url + QStringLiteral(": not a local file"));
}

std::size_t WaveSound::read(int16_t* samples, std::size_t frames) {
    auto* file = static_cast<SNDFILE*>(_file);
    sf_count_t n = 0;
    if (_floating) {
        const std::size_t count = frames * static_cast<std::size_t>(_channels);
        _floats.resize(count);
        n = sf_readf_float(file, _floats.data(), static_cast<sf_count_t>(frames));
        // Scales [-1, 1] to 16 bits: 0.5 gives 16384, and 1.0 gives 32768, which is clamped to
        // 32767. A negative n converts nothing.
        for (std::size_t i = 0; i < std::size_t(std::max<sf_count_t>(n, 0)) * std::size_t(_channels); ++i)
            samples[i] = static_cast<int16_t>(std::clamp(std::lrint(_floats[i] * 32768.0f), -32768L, 32767L));
    } else {
        n = sf_readf_short(file, samples, static_cast<sf_count_t>(frames));
    }
    // A short count at the end of the data is normal. Only a reported decoder error throws.
    if (n < static_cast<sf_count_t>(frames)) {
        const int error = sf_error(file);
        if (error != SF_ERR_NO_ERROR)
            throw SoundFileFailure(QString::fromUtf8(sf_error_number(error)));
    }
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}
