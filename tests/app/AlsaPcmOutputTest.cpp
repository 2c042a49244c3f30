// The alarm sound through the real ALSA device into a PulseAudio null sink, recorded from
// the sink's monitor. Needs the PulseAudio tools; skipped where they are missing.
#include "app/AlsaPcmOutput.h"
#include "app/SoundAlertRunnable.h"
#include "model/Options.h"
#include "model/ThreadGroup.h"
#include "utils/core/Nls.h"

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <csignal>
#include <sys/prctl.h>

using namespace std::chrono_literals;

namespace {

// Under ThreadSanitizer: the sound server's client library is not instrumented, so its own
// hand-offs between its threads look like races, and starting the tools forks a threaded process.
#if defined(__SANITIZE_THREAD__)
constexpr bool THREAD_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool THREAD_SANITIZER = true;
#else
constexpr bool THREAD_SANITIZER = false;
#endif
#else
constexpr bool THREAD_SANITIZER = false;
#endif

constexpr int RATE = 44100;
constexpr std::size_t WINDOW = RATE / 100; // 10 ms
constexpr double LOUD = 500;
constexpr double QUIET = 50;

std::size_t samplesOf(std::chrono::milliseconds ms) {
    return std::size_t(RATE) * std::size_t(ms.count()) / 1000;
}

bool haveTools(std::initializer_list<const char*> tools) {
    for (const char* t : tools)
        if (QStandardPaths::findExecutable(t).isEmpty())
            return false;
    return true;
}

// A process of the sound tools, ended (by its own id) with the test.
class Tool {
public:
    Tool(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
        _process.setProcessEnvironment(env);
        _process.setProcessChannelMode(QProcess::SeparateChannels);
        // Ends with the test even when the test dies first (a daemon must not outlive it).
        _process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        _process.start(program, args);
        _process.waitForStarted();
    }
    ~Tool() {
        _process.terminate();
        if (!_process.waitForFinished(3000)) {
            _process.kill();
            _process.waitForFinished(3000);
        }
    }
    QProcess& process() { return _process; }

private:
    QProcess _process;
};

// What reaches the sink, as mono samples at RATE, read while the test waits.
class MonitorRecording {
public:
    MonitorRecording(const QString& sink, const QProcessEnvironment& env)
        : _parec("parec",
                 {"-d", sink + ".monitor", "--raw", "--format=s16le", "--rate=" + QString::number(RATE),
                  "--channels=1", "--latency-msec=10"},
                 env) {}

    // Takes in what has arrived; returns the sample count so far.
    std::size_t pump() {
        _pending += _parec.process().readAllStandardOutput();
        const qsizetype whole = _pending.size() / 2 * 2;
        for (qsizetype i = 0; i < whole; i += 2)
            _samples.push_back(qFromLittleEndian<qint16>(_pending.constData() + i));
        _pending.remove(0, whole);
        return _samples.size();
    }
    std::size_t size() const { return _samples.size(); }

    double rms(std::size_t from, std::size_t to) const {
        to = std::min(to, _samples.size());
        if (from >= to)
            return 0;
        double sum = 0;
        for (std::size_t i = from; i < to; ++i)
            sum += double(_samples[i]) * _samples[i];
        return std::sqrt(sum / double(to - from));
    }
    // Start of each loud stretch (and its end, or size() while it lasts), in whole windows.
    std::vector<std::pair<std::size_t, std::size_t>> loudStretches() const {
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        std::size_t quietFor = 0;
        for (std::size_t w = 0; w + WINDOW <= _samples.size(); w += WINDOW) {
            const bool loud = rms(w, w + WINDOW) > LOUD;
            if (loud) {
                // Gaps shorter than 100 ms belong to the same stretch.
                if (runs.empty() || quietFor >= samplesOf(100ms))
                    runs.emplace_back(w, w + WINDOW);
                else
                    runs.back().second = w + WINDOW;
                quietFor = 0;
            } else {
                quietFor += WINDOW;
            }
        }
        return runs;
    }

private:
    Tool _parec;
    QByteArray _pending;
    std::vector<int16_t> _samples;
};

// The alarm sound thread on the real device, with one switchable fired item.
struct RealSoundThread {
    explicit RealSoundThread(std::chrono::milliseconds pause, std::unique_ptr<PcmOutput> line = nullptr)
        : options(QSize(1024, 768)), nls(Nls::load("veskal")) {
        options.setAlarmSoundEnabled(true);
        options.setAlarmSoundDuration(0);
        SoundAlertRunnable::Services s;
        s.checkModel = [this] { return fired.load(); };
        s.showTrayBasicMessage = [this](const QString&, const QString&) { ++notifications; };
        s.handle = [this](const std::exception& e) {
            std::lock_guard lock(mutex);
            reports << QString::fromUtf8(e.what());
        };
        s.pauseDelay = pause;
        s.pollDelay = 5ms;
        s.line = std::move(line);
        runnable = std::make_shared<SoundAlertRunnable>(options, nls, std::move(s));
    }
    ~RealSoundThread() {
        runnable->stopThread();
        EXPECT_TRUE(testsupport::waitUntil([&] { return !runnable->hasStarted() || runnable->hasEnded(); }));
    }
    QStringList reported() {
        std::lock_guard lock(mutex);
        return reports;
    }

    Options options;
    Nls nls;
    std::atomic<bool> fired{false};
    std::atomic<int> notifications{0};
    std::mutex mutex;
    QStringList reports;
    std::shared_ptr<SoundAlertRunnable> runnable;
};

// Forwards to the real device and counts what it answered.
class CountingOutput : public PcmOutput {
public:
    bool open() override {
        const bool ok = _real.open();
        (ok ? opened : refused)++;
        return ok;
    }
    void configure(int rate, int channels) override { _real.configure(rate, channels); }
    void write(const int16_t* samples, std::size_t frames) override {
        _real.write(samples, frames);
        ++writes;
    }
    void drain(const std::function<bool()>& cut) override { _real.drain(cut); }
    void drop() override { _real.drop(); }
    void close() override { _real.close(); }

    std::atomic<int> opened{0};
    std::atomic<int> refused{0};
    std::atomic<int> writes{0};

private:
    AlsaPcmOutput _real;
};

// A silent stream keeps the null sink rendering in small steps, so the monitor flows evenly.
std::unique_ptr<Tool> silentStream(const QString& sink, const QProcessEnvironment& env) {
    return std::make_unique<Tool>("pacat",
                                  QStringList{"--playback", "-d", sink, "--raw", "--format=s16le",
                                              "--rate=" + QString::number(RATE), "--channels=1",
                                              "--latency-msec=10", "/dev/zero"},
                                  env);
}

} // namespace

// The test environment's null sink, kept awake by a silent stream, and its monitor recorded.
class AlsaPcmOutputOnNullSink : public ::testing::Test {
protected:
    void SetUp() override {
        if (THREAD_SANITIZER)
            GTEST_SKIP() << "the sound server's client library is not built for ThreadSanitizer";
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER") || !haveTools({"parec", "pacat"}))
            GTEST_SKIP() << "needs a PulseAudio server with the null sink veskal_null (scripts/test-environment.sh)";
        const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        silence = silentStream("veskal_null", env);
        recorder = std::make_unique<MonitorRecording>("veskal_null", env);
    }
    std::unique_ptr<Tool> silence;
    std::unique_ptr<MonitorRecording> recorder;
};

TEST_F(AlsaPcmOutputOnNullSink, AlarmIsHeardInFullAndStopsAtOnceWhenCut) {
    MonitorRecording& recording = *recorder;
    ASSERT_TRUE(testsupport::waitUntil([&] { return recording.pump() >= samplesOf(300ms); }))
        << "nothing arrives from the sink's monitor";
    const std::size_t before = recording.size();
    EXPECT_LT(recording.rms(before - samplesOf(200ms), before), QUIET);

    RealSoundThread thread(300ms);
    thread.fired = true;
    ThreadGroup::start(thread.runnable);

    // The first play runs to its end; the second is cut as soon as it is heard.
    std::size_t cutAt = 0;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            recording.pump();
            std::vector<std::pair<std::size_t, std::size_t>> runs;
            for (const auto& r : recording.loudStretches())
                if (r.first >= before)
                    runs.push_back(r);
            if (runs.size() < 2)
                return false;
            thread.fired = false;
            thread.runnable->check();
            cutAt = recording.size();
            return true;
        },
        10s))
        << "the sound did not play twice";
    ASSERT_TRUE(testsupport::waitUntil([&] { return recording.pump() >= cutAt + samplesOf(1000ms); }));

    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (const auto& r : recording.loudStretches())
        if (r.first >= before)
            runs.push_back(r);
    ASSERT_EQ(runs.size(), 2u);
    const double firstSeconds = double(runs[0].second - runs[0].first) / RATE;
    EXPECT_GT(firstSeconds, 0.9) << "the whole sound (1.19 s) is heard, its tail included";
    EXPECT_LT(firstSeconds, 1.5);
    const double gapSeconds = double(runs[1].first - runs[0].second) / RATE;
    EXPECT_GT(gapSeconds, 0.2) << "the pause between two plays";
    // Dropped, not drained: letting the device's buffer play out would take some 150 ms more.
    EXPECT_LT(runs[1].second, cutAt + samplesOf(100ms))
        << "the sound goes on for " << (double(runs[1].second) - double(cutAt)) / RATE << " s after the cut";
    EXPECT_LT(recording.rms(cutAt + samplesOf(100ms), recording.size()), QUIET);
    EXPECT_TRUE(thread.reported().isEmpty()) << thread.reported().join("; ").toStdString();
    EXPECT_EQ(thread.notifications, 0);
}

TEST(AlsaPcmOutput, WithoutAServerNothingIsPlayedOrReportedAndAServerStartedLaterIsUsed) {
    if (THREAD_SANITIZER)
        GTEST_SKIP() << "the sound server's client library is not built for ThreadSanitizer";
    if (!haveTools({"pulseaudio", "parec", "pacat"}))
        GTEST_SKIP() << "needs the PulseAudio server and tools";
    if (QFileInfo::exists("/dev/snd"))
        GTEST_SKIP() << "a sound card plays even without a server";
    QTemporaryDir dir;
    const QString runtime = dir.filePath("pulse");
    QDir().mkpath(runtime);
    QDir().mkpath(dir.filePath("state"));
    const QString server = "unix:" + runtime + "/native";
    testsupport::EnvGuard pulseServer("PULSE_SERVER", server.toUtf8());

    auto counting = std::make_unique<CountingOutput>();
    CountingOutput& line = *counting;
    {
        RealSoundThread thread(50ms, std::move(counting));
        thread.options.setAlarmSound("file:/no/such/sound.wav"); // not even looked at without a device
        thread.fired = true;
        ThreadGroup::start(thread.runnable);
        ASSERT_TRUE(testsupport::waitUntil([&] { return line.refused >= 3; }));
        EXPECT_EQ(line.opened, 0);
        EXPECT_TRUE(thread.reported().isEmpty()) << thread.reported().join("; ").toStdString();
        EXPECT_EQ(thread.notifications, 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_SERVER", server);
        env.insert("PULSE_RUNTIME_PATH", runtime);
        env.insert("PULSE_STATE_PATH", dir.filePath("state"));
        Tool daemon("pulseaudio",
                    {"--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-n",
                     "--load=module-null-sink sink_name=late_null",
                     "--load=module-native-protocol-unix socket=" + runtime + "/native auth-anonymous=1"},
                    env);
        ASSERT_TRUE(testsupport::waitUntil([&] { return QFileInfo::exists(runtime + "/native"); }))
            << daemon.process().readAllStandardError().toStdString();
        auto silence = silentStream("late_null", env);
        MonitorRecording recording("late_null", env);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            recording.pump();
            return line.opened > 0 && !recording.loudStretches().empty();
        })) << "opened " << line.opened << " times, refused " << line.refused;
        EXPECT_GT(line.writes, 0);
        EXPECT_GT(thread.notifications, 0) << "with a device the missing file is noticed";
        EXPECT_TRUE(thread.reported().isEmpty()) << thread.reported().join("; ").toStdString();
        thread.runnable->stopThread();
        ASSERT_TRUE(testsupport::waitUntil([&] { return thread.runnable->hasEnded(); }));
    }
}

TEST_F(AlsaPcmOutputOnNullSink, SoundShorterThanTheDeviceBufferIsHeardAndDrained) {
    MonitorRecording& recording = *recorder;
    ASSERT_TRUE(testsupport::waitUntil([&] { return recording.pump() >= samplesOf(200ms); }));

    // 60 ms of a square wave: less than the buffer, so the device would not start by itself.
    std::vector<int16_t> tone(22050 * 60 / 1000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i / 25) % 2 ? 8000 : -8000;
    // A sound the device never starts is never heard, however often it is played; a busy
    // machine may lose one short play now and then, so up to three tries.
    bool heard = false;
    for (int attempt = 0; attempt < 3 && !heard; ++attempt) {
        const std::size_t before = recording.size();
        AlsaPcmOutput line;
        ASSERT_TRUE(line.open());
        line.configure(22050, 1);
        line.write(tone.data(), tone.size());
        QElapsedTimer timer;
        timer.start();
        line.drain([] { return false; });
        EXPECT_LT(timer.elapsed(), 1000) << "drained";
        line.close();
        heard = testsupport::waitUntil(
            [&] {
                recording.pump();
                const auto runs = recording.loudStretches();
                return !runs.empty() && runs.back().first >= before &&
                       recording.size() > runs.back().second + samplesOf(100ms);
            },
            3s);
    }
    EXPECT_TRUE(heard) << "the short sound never arrived";
}
