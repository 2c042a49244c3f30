/*
 * Builds WAVE files byte by byte in memory and checks that WaveSound decodes them to 16-bit
 * samples, refuses what is not a readable WAVE, and opens sounds from paths, file: addresses and
 * embedded resources. The helpers nest: chunk frames a body with its id and little-endian size,
 * fmt builds the format chunk, and riff wraps the chunks in the container header. readAll drains a
 * sound seven frames at a time, so blocks that stop short at the end are covered too. Every
 * refusal is expected as a SoundFileFailure.
 */
#include "app/AudioFailures.h"
#include "app/WaveSound.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray chunk(const QByteArray& id, const QByteArray& body) {
    // The size field records the unpadded body length: a body of "abc" is given size 3 yet takes 4
    // bytes, which the odd-sized case below depends on.
    QByteArray c = id + le32(quint32(body.size())) + body;
    if (body.size() % 2)
        c += '\0'; // chunks are padded to even length
    return c;
}

QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    // Block align is bytes per frame, and the byte rate is rate times that: 2 channels of 16 bits
    // give 4, and at 8000 Hz a byte rate of 32000.
    const quint16 align = quint16(channels * bits / 8);
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits));
}

QByteArray riff(const QByteArray& chunks, const QByteArray& form = "WAVE") {
    // The RIFF size counts the 4-byte form tag plus all chunks, not the 8-byte RIFF header itself.
    return "RIFF" + le32(quint32(4 + chunks.size())) + form + chunks;
}

QByteArray pcm16(const std::vector<int16_t>& samples) {
    QByteArray data;
    for (int16_t s : samples)
        data += le16(quint16(s));
    return data;
}

std::vector<int16_t> readAll(WaveSound& sound) {
    std::vector<int16_t> all;
    // read takes a count of frames and returns how many it filled, so only n times channels
    // samples are valid; 11 mono samples arrive as 7, then 4, then 0.
    std::vector<int16_t> block(7 * std::size_t(sound.channels()));
    while (std::size_t n = sound.read(block.data(), 7))
        all.insert(all.end(), block.begin(), block.begin() + std::ptrdiff_t(n) * sound.channels());
    return all;
}

// Eleven samples, an odd count, including both 16-bit extremes; in stereo the last one cannot form
// a whole frame.
const std::vector<int16_t> SAMPLES{0, 1000, -1000, 32767, -32768, 12, -12, 5, 6, 7, 8};

} // namespace

TEST(WaveSound, DecodesPcmWaveWhateverChunksSurroundTheData) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray data = pcm16(SAMPLES);
    // Each case puts something different before the data chunk, which must be skipped: nothing, a
    // nested LIST, or a chunk with a pad byte.
    const Case cases[] = {
        {"plain", riff(fmt(1, 1, 22050, 16) + chunk("data", data))},
        {"LIST chunk before the data", riff(fmt(1, 1, 22050, 16) + chunk("LIST", "INFO" + chunk("ISFT", "ab")) +
                                             chunk("data", data))},
        {"odd-sized chunk before the data", riff(fmt(1, 1, 22050, 16) + chunk("junk", "abc") + chunk("data", data))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sound = WaveSound::fromBytes(c.bytes, "x.wav");
        EXPECT_EQ(sound->rate(), 22050);
        EXPECT_EQ(sound->channels(), 1);
        EXPECT_EQ(sound->frames(), qint64(SAMPLES.size()));
        EXPECT_EQ(readAll(*sound), SAMPLES);
    }
}

TEST(WaveSound, DataLongerThanTheFileIsReadToItsEnd) {
    const QByteArray data = pcm16(SAMPLES);
    // The data header is written by hand to claim 100000 bytes when only 22 follow; as stereo
    // these form 5 whole frames, or 10 samples.
    const QByteArray bytes = riff(fmt(1, 2, 8000, 16) + "data" + le32(100000) + data);
    auto sound = WaveSound::fromBytes(bytes, "x.wav");
    EXPECT_EQ(sound->channels(), 2);
    std::vector<int16_t> expected(SAMPLES.begin(), SAMPLES.end() - 1); // whole frames only
    EXPECT_EQ(readAll(*sound), expected);
}

TEST(WaveSound, OtherEncodingsBecomeSixteenBitSamples) {
    // 8-bit is unsigned around 128; float is scaled from [-1, 1].
    auto u8 = WaveSound::fromBytes(riff(fmt(1, 1, 8000, 8) + chunk("data", QByteArray("\x80\xff\x00", 3))), "u8");
    // Each byte has 128 taken off and is scaled by 256: 0x80 gives 0, 0xff gives 127 * 256 =
    // 32512, 0x00 gives -32768.
    EXPECT_EQ(readAll(*u8), (std::vector<int16_t>{0, 127 * 256, -128 * 256}));

    QByteArray floats;
    for (float f : {0.0f, 0.5f, -1.0f}) {
        quint32 bits;
        // The float's raw bits are copied so le32 can write them; format tag 3 marks IEEE float,
        // and 0.5 is expected as 0.5 * 32768 = 16384.
        std::memcpy(&bits, &f, 4);
        floats += le32(bits);
    }
    auto f32 = WaveSound::fromBytes(riff(fmt(3, 1, 8000, 32) + chunk("data", floats)), "f32");
    const auto samples = readAll(*f32);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0], 0);
    EXPECT_EQ(samples[1], 16384);
    EXPECT_EQ(samples[2], -32768);
}

TEST(WaveSound, RefusesWhatIsNotAReadableWave) {
    const QByteArray data = pcm16(SAMPLES);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("this is no sound at all, just words in a file")},
        {"RIFF of another form", riff(fmt(1, 1, 22050, 16) + chunk("data", data), "WAVX")},
        {"header cut short", riff(fmt(1, 1, 22050, 16) + chunk("data", data)).left(30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(WaveSound::fromBytes(c.bytes, "x.wav"), SoundFileFailure);
    }
}

TEST(WaveSound, RefusesOtherContainersTheDecoderCouldRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.aiff");
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    // A well-formed AIFF written with libsndfile, so the refusal must come from checking the
    // container, not from decoding failing.
    SNDFILE* out = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    sf_write_short(out, SAMPLES.data(), sf_count_t(SAMPLES.size()));
    sf_close(out);
    EXPECT_THROW(WaveSound::fromFile(path), SoundFileFailure);
    EXPECT_THROW(WaveSound::fromUrl("file:" + path), SoundFileFailure);
}

TEST(WaveSound, OpensTheUsersFileFromItsStoredAddress) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("my sounds"));
    const QString path = dir.filePath("my sounds/bell.wav");
    testsupport::writeFile(path, riff(fmt(1, 1, 11025, 16) + chunk("data", pcm16(SAMPLES))));
    QString encoded = path;
    // The percent-encoded form of the space in "my sounds" must reach the same file as the plain
    // path.
    encoded.replace(" ", "%20");
    for (const QString& address : {"file:" + path, "file://" + path, "file:" + encoded, path}) {
        SCOPED_TRACE(address.toStdString());
        auto sound = WaveSound::fromUrl(address);
        EXPECT_EQ(sound->rate(), 11025);
        EXPECT_EQ(readAll(*sound), SAMPLES);
    }
    // A missing file, a directory, a non-file scheme, an empty address and a resource path must
    // all be refused by fromUrl.
    for (const QString& address : {"file:" + dir.filePath("missing.wav"), "file:" + dir.path(),
                                   QString("http://example.invalid/bell.wav"), QString(), QString(":/resources/alert.wav")}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_THROW(WaveSound::fromUrl(address), SoundFileFailure);
    }
}

TEST(WaveSound, TheBuiltInSoundIsEmbedded) {
    auto sound = WaveSound::fromFile(":/resources/alert.wav");
    EXPECT_EQ(sound->rate(), 22050);
    EXPECT_EQ(sound->channels(), 1);
    EXPECT_GT(sound->frames(), 20000);
    // Every frame that frames() reports must come out of read, no more and no fewer.
    EXPECT_EQ(qint64(readAll(*sound).size()), sound->frames());
    EXPECT_THROW(WaveSound::fromFile(":/resources/no-such.wav"), SoundFileFailure);
}
