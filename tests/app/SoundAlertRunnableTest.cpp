/*
 * Drives SoundAlertRunnable on its own thread with injected Services. checkModel reads the fired
 * flag, clock returns the test-controlled now and logs each read with the real time, tray messages
 * and handled exceptions are collected under the mutex, and the line is a TimedPcmOutput over a
 * shared FakePcmState. Tests steer it by setting fired and now, holding and releasing device
 * writes, and calling check, alarmFired or stopThread, then assert on the recorded plays, pass
 * times and reports. Each clock read counts as one pass of the loop.
 */
#include "app/SoundAlertRunnable.h"
#include "model/Options.h"
#include "model/ThreadGroup.h"
#include "utils/core/Nls.h"

#include "FakePcmOutput.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The samples of the built-in sound, taken straight from its "data" chunk.
std::vector<int16_t> builtInSamples() {
    // Walks the RIFF chunks after the 12-byte header: each chunk is a 4-byte id, a 4-byte
    // little-endian size and a body padded to even length, so a 17-byte chunk advances at by 8 +
    // 17 + 1 = 26.
    QFile file(":/resources/alert.wav");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (bytes.mid(at, 4) == "data") {
            // The data body holds 16-bit little-endian samples, so its byte size halved is the
            // sample count.
            std::vector<int16_t> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = qFromLittleEndian<qint16>(bytes.constData() + at + 8 + 2 * qsizetype(i));
            return samples;
        }
        at += 8 + size + (size % 2);
    }
    // Reaching the end of the bytes without a data chunk fails the test and returns an empty
    // vector.
    ADD_FAILURE() << "no data chunk";
    return {};
}

using Clock = std::chrono::steady_clock;

// When each play opened and closed the device, on the real clock: the pauses between plays
// are real waits.
struct PlayTimes {
    std::mutex mutex;
    std::vector<Clock::time_point> opened;
    std::vector<Clock::time_point> closed;
};

// Forwards every call to a FakePcmOutput and records the real time of each open that succeeded and
// of its close, so the gaps between plays can be measured.
class TimedPcmOutput : public PcmOutput {
public:
    TimedPcmOutput(std::shared_ptr<FakePcmState> state, std::shared_ptr<PlayTimes> times)
        : _device(std::move(state)), _times(std::move(times)) {}

    bool open() override {
        _open = _device.open();
        if (_open) {
            std::lock_guard lock(_times->mutex);
            _times->opened.push_back(Clock::now());
        }
        return _open;
    }
    void configure(int rate, int channels) override { _device.configure(rate, channels); }
    void write(const int16_t* samples, std::size_t frames) override { _device.write(samples, frames); }
    void drain(const std::function<bool()>& cut) override { _device.drain(cut); }
    void drop() override { _device.drop(); }
    void close() override {
        _device.close();
        // A close after a failed open records no time, which keeps opened and closed pairwise:
        // opened[i] and closed[i] belong to the same play.
        if (_open) {
            std::lock_guard lock(_times->mutex);
            _times->closed.push_back(Clock::now());
        }
        _open = false;
    }

private:
    FakePcmOutput _device;
    std::shared_ptr<PlayTimes> _times;
    bool _open = false;
};

class SoundAlertRunnableTest : public ::testing::Test {
protected:
    // The repeat delay of 600 s is the ten-minute silence some tests rely on; tests that need a
    // period to end set a duration of 30 s.
    SoundAlertRunnableTest() : options(QSize(1024, 768)), nls(Nls::load("veskal")) {
        options.setAlarmSoundEnabled(true);
        options.setAlarmSoundDuration(0);
        options.setAlarmSoundRepeatDelay(600);
    }

    // Releasing a held write first lets a thread blocked in write get back to its stop check; the
    // wait also accepts a runnable that was never started.
    ~SoundAlertRunnableTest() override {
        if (runnable) {
            device->release();
            runnable->stopThread();
            EXPECT_TRUE(testsupport::waitUntil([&] { return !runnable->hasStarted() || runnable->hasEnded(); }));
        }
    }

    void start() {
        SoundAlertRunnable::Services s;
        // fired is atomic because checkModel is called on the sound thread while the test thread
        // sets it.
        s.checkModel = [this] { return fired.load(); };
        s.showTrayBasicMessage = [this](const QString& t, const QString& m) {
            std::lock_guard lock(mutex);
            notifications.emplace_back(t, m);
        };
        s.handle = [this](const std::exception& e) {
            std::lock_guard lock(mutex);
            reports.push_back(QString::fromUtf8(e.what()));
        };
        // Records the real time with the clock value under the mutex, then counts the pass; the
        // clock values are in milliseconds, so 31000 lies 30 s after the initial 1000.
        s.clock = [this] {
            {
                std::lock_guard lock(mutex);
                passTimes.emplace_back(Clock::now(), now.load());
            }
            ++passes;
            return now.load();
        };
        s.pauseDelay = pauseDelay;
        // A 5 ms poll keeps the tests fast; idleWait left unset means polling when idle.
        s.pollDelay = 5ms;
        s.idleWait = idleWait;
        s.line = std::make_unique<TimedPcmOutput>(device, times);
        runnable = std::make_shared<SoundAlertRunnable>(options, nls, std::move(s));
        ThreadGroup::start(runnable);
    }

    // Waits until the loop has made `n` more passes.
    bool passesGoBy(int n) {
        // The target is taken from passes at the moment of the call, so only passes made after it
        // count.
        const int target = passes + n;
        return testsupport::waitUntil([&] { return passes >= target; });
    }
    bool playsReach(std::size_t n) {
        return testsupport::waitUntil([&] { return device->playCount() >= n; });
    }
    bool playEnds(std::size_t i) {
        return testsupport::waitUntil([&] { return device->playCount() > i && device->play(i).closed; });
    }
    std::size_t notificationCount() {
        std::lock_guard lock(mutex);
        return notifications.size();
    }
    QStringList reported() {
        std::lock_guard lock(mutex);
        return reports;
    }

    // The pass at which the clock first read `at`.
    std::optional<Clock::time_point> firstPassAt(qint64 at) {
        std::lock_guard lock(mutex);
        for (const auto& [when, clock] : passTimes)
            if (clock == at)
                return when;
        return std::nullopt;
    }
    static constexpr std::chrono::milliseconds PAUSE{40};
    std::chrono::milliseconds pauseDelay = PAUSE;
    std::optional<std::chrono::milliseconds> idleWait; // polling unless set

    Options options;
    Nls nls;
    std::shared_ptr<FakePcmState> device = std::make_shared<FakePcmState>();
    std::shared_ptr<PlayTimes> times = std::make_shared<PlayTimes>();
    std::vector<std::pair<Clock::time_point, qint64>> passTimes; // under mutex
    std::atomic<bool> fired{false};
    std::atomic<qint64> now{1000};
    std::atomic<int> passes{0};
    std::mutex mutex;
    std::vector<std::pair<QString, QString>> notifications;
    QStringList reports;
    std::shared_ptr<SoundAlertRunnable> runnable;
};

} // namespace

TEST_F(SoundAlertRunnableTest, PlaysTheBuiltInSoundAgainAndAgainWhileAnItemIsFired) {
    start();
    // Three passes with nothing fired show the loop running without ever opening the device.
    ASSERT_TRUE(passesGoBy(3));
    EXPECT_EQ(device->opens(), 0) << "nothing fired, nothing played";
    fired = true;
    ASSERT_TRUE(playsReach(3));
    const std::vector<int16_t> expected = builtInSamples();
    for (std::size_t i = 0; i < 2; ++i) {
        const FakePcmState::Play p = device->play(i);
        EXPECT_EQ(p.rate, 22050);
        EXPECT_EQ(p.channels, 1);
        EXPECT_TRUE(p.samples == expected) << "play " << i << " wrote " << p.samples.size() << " samples";
        // At 22050 Hz, 441 frames are 20 ms: no write may carry more than that.
        EXPECT_LE(p.largestWrite, 441u) << "blocks of at most 20 ms";
        EXPECT_TRUE(p.drained);
        EXPECT_FALSE(p.dropped);
        EXPECT_TRUE(p.closed);
    }
    EXPECT_TRUE(reported().isEmpty());
    EXPECT_EQ(notificationCount(), 0u);
}

TEST_F(SoundAlertRunnableTest, EveryPlayIsFollowedByThePause) {
    fired = true;
    start();
    ASSERT_TRUE(playsReach(4));
    std::lock_guard lock(times->mutex);
    ASSERT_GE(times->closed.size(), 3u);
    // Each play may open only after the previous one closed and the pause of PAUSE went by.
    for (std::size_t i = 0; i + 1 < times->opened.size() && i < times->closed.size(); ++i)
        EXPECT_GE(times->opened[i + 1] - times->closed[i], PAUSE) << "between play " << i << " and the next";
}

TEST_F(SoundAlertRunnableTest, AfterThePeriodTheRepeatWaitIsSilentAndANewPeriodFollows) {
    // Plays for 30 s, then 1 s of silence, of which the pause after the last play is a part.
    options.setAlarmSoundDuration(30);
    options.setAlarmSoundRepeatDelay(1);
    // The 1 s repeat delay counts from the end of the last play, and the 40 ms pause after it is
    // part of that delay, leaving 960 ms of silent waiting.
    const auto repeatWait = 1000ms - PAUSE;
    device->hold();
    fired = true;
    start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->isWriteHeld(); }));
    // The held write keeps the first play going while now moves: with a 30 s duration and the
    // first pass at 1000, the period ends at 31000.
    now = 31000; // the first play's pass read 1000: the next pass finds the period over
    device->release();
    ASSERT_TRUE(testsupport::waitUntil([&] { return firstPassAt(31000).has_value(); }));
    const Clock::time_point waitBegan = *firstPassAt(31000);

    ASSERT_TRUE(playsReach(3)) << "a new period plays on after the silence";
    {
        std::lock_guard lock(times->mutex);
        // opened[1] is the second play, which may start only once the silence measured from the
        // pass that read 31000 is over.
        EXPECT_GE(times->opened[1] - waitBegan, repeatWait) << "nothing plays during the silence";
    }
    // The silence is spent waiting, not polling: the clock is next read when it is over.
    std::lock_guard lock(mutex);
    // The first pass after waitBegan is the one that ends the silence; a gap of at least
    // repeatWait shows the clock was not polled in between.
    const auto after = std::find_if(passTimes.begin(), passTimes.end(),
                                    [&](const auto& p) { return p.first > waitBegan; });
    ASSERT_NE(after, passTimes.end());
    EXPECT_GE(after->first - waitBegan, repeatWait);
}

TEST_F(SoundAlertRunnableTest, AttendingToTheLastItemCutsTheSoundAndTheNextAlarmStartsAfresh) {
    // A period of 30 s with a long repeat delay: an old period that has run out would keep
    // the next alarm silent for almost ten minutes.
    options.setAlarmSoundDuration(30);
    device->hold();
    fired = true;
    start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->isWriteHeld(); }));
    // 40000 is past the period that began at 1000, so a leftover period would start the ten-minute
    // silence; check with nothing fired ends it, and re-firing before the thread looks must play
    // at once.
    now = 40000; // the first period's 30 s are over
    fired = false;
    runnable->check();
    fired = true; // a new alarm fires before the thread has looked again
    device->release();
    ASSERT_TRUE(playEnds(0));
    FakePcmState::Play first = device->play(0);
    // Only the held write completed before the cut; the play is then dropped, not drained.
    EXPECT_EQ(first.writes, 1u) << "no block after the cut";
    EXPECT_TRUE(first.dropped);
    EXPECT_FALSE(first.drained);
    ASSERT_TRUE(playsReach(2)) << "the new alarm must be heard at once";
    EXPECT_TRUE(reported().isEmpty());
}

TEST_F(SoundAlertRunnableTest, CheckLeavesTheSoundWhileAnotherItemIsStillFired) {
    device->hold();
    fired = true;
    start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->isWriteHeld(); }));
    // check while the item is still fired changes nothing: the play writes all its samples and
    // drains.
    runnable->check();
    device->release();
    ASSERT_TRUE(playEnds(0));
    EXPECT_EQ(device->play(0).samples.size(), builtInSamples().size());
    EXPECT_TRUE(device->play(0).drained);
}

TEST_F(SoundAlertRunnableTest, CheckEndsTheSilenceBetweenPeriods) {
    options.setAlarmSoundDuration(30);
    fired = true;
    start();
    ASSERT_TRUE(playEnds(0));
    // Waiting for another pass makes sure the thread has seen the end of the period and entered
    // the silence before check is called.
    now = 31000; // the period is over: about ten minutes of silence follow
    const int before = passes;
    ASSERT_TRUE(testsupport::waitUntil([&] { return passes > before; }));
    EXPECT_EQ(device->playCount(), 1u);
    fired = false;
    runnable->check();
    fired = true;
    ASSERT_TRUE(playsReach(2));
}

TEST_F(SoundAlertRunnableTest, SoundSwitchedOffMidPlayFinishesThatPlayOnly) {
    options.setAlarmSoundDuration(30);
    device->hold();
    fired = true;
    start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->isWriteHeld(); }));
    // Disabling the sound mid-play lets that play finish in full, but five further passes start no
    // other play.
    options.setAlarmSoundEnabled(false);
    device->release();
    ASSERT_TRUE(playEnds(0));
    EXPECT_EQ(device->play(0).samples.size(), builtInSamples().size());
    ASSERT_TRUE(passesGoBy(5));
    EXPECT_EQ(device->playCount(), 1u);
    // Switched on long after the first period's end: a new period plays at once.
    now = 100000;
    options.setAlarmSoundEnabled(true);
    ASSERT_TRUE(playsReach(2));
}

TEST_F(SoundAlertRunnableTest, UnusableCustomSoundIsReportedInTheTrayAndTheBuiltInPlays) {
    QTemporaryDir dir;
    const QString garbage = dir.filePath("garbage.wav");
    testsupport::writeFile(garbage, "RIFF not really a sound");
    // Two cases: a missing file and a file whose contents start with RIFF but are no sound. Each
    // gets a fresh device, so play indexes start at 0, and its thread is stopped and reset before
    // the next case.
    for (const QString& url : {"file:" + dir.filePath("deleted.wav"), "file:" + garbage}) {
        SCOPED_TRACE(url.toStdString());
        options.setAlarmSound(url);
        device = std::make_shared<FakePcmState>();
        {
            std::lock_guard lock(mutex);
            notifications.clear();
        }
        fired = true;
        start();
        ASSERT_TRUE(playEnds(1));
        EXPECT_TRUE(device->play(0).samples == builtInSamples());
        EXPECT_TRUE(device->play(1).samples == builtInSamples());
        {
            std::lock_guard lock(mutex);
            // The tray message has the title "Alarm" and the text from nls, sent at every play.
            ASSERT_GE(notifications.size(), 2u) << "once at every play";
            EXPECT_EQ(notifications[0].first, "Alarm");
            EXPECT_EQ(notifications[0].second, "Cannot find custom alarm file, or the file is in an unrecognised "
                                               "format.\n\nPlease check your alarm sound options.");
        }
        runnable->stopThread();
        ASSERT_TRUE(testsupport::waitUntil([&] { return runnable->hasEnded(); }));
        runnable.reset();
    }
    EXPECT_TRUE(reported().isEmpty());
}

TEST_F(SoundAlertRunnableTest, PlaysTheUsersOwnWave) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bell.wav");
    // Copying the built-in sound makes a custom file whose samples are known in advance.
    QFile::copy(":/resources/alert.wav", path);
    options.setAlarmSound("file:" + path);
    fired = true;
    start();
    ASSERT_TRUE(playEnds(0));
    EXPECT_TRUE(device->play(0).samples == builtInSamples());
    EXPECT_EQ(notificationCount(), 0u);
}

TEST_F(SoundAlertRunnableTest, NoDeviceMeansSilenceWithoutAnyReportUntilOneAppears) {
    options.setAlarmSound("file:/no/such/file.wav"); // not even looked at without a device
    device->deviceAvailable = false;
    fired = true;
    start();
    // Two open attempts show that the loop keeps trying without a device while reporting nothing.
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->opens() >= 2; }));
    EXPECT_EQ(device->playCount(), 0u);
    EXPECT_EQ(notificationCount(), 0u);
    EXPECT_TRUE(reported().isEmpty());
    device->setDeviceAvailable(true);
    ASSERT_TRUE(playEnds(0));
    EXPECT_EQ(device->play(0).samples.size(), builtInSamples().size());
}

TEST_F(SoundAlertRunnableTest, DeviceFailuresAreReportedAtEveryPlayAndTheLoopGoesOn) {
    // configure throws after the open succeeded, so each play has no samples yet is closed, and
    // each throw reaches handle as the type name and its message.
    device->refuseFormat = true;
    fired = true;
    start();
    ASSERT_TRUE(playEnds(1));
    EXPECT_TRUE(device->play(0).samples.empty());
    EXPECT_TRUE(device->play(0).closed);
    ASSERT_TRUE(testsupport::waitUntil([&] { return reported().size() >= 2; }));
    EXPECT_EQ(reported()[0], "AudioFailure: format refused");

    // A write failing mid-play is reported too, and the device is closed.
    runnable->stopThread();
    ASSERT_TRUE(testsupport::waitUntil([&] { return runnable->hasEnded(); }));
    device = std::make_shared<FakePcmState>();
    // Writes 0, 1 and 2 succeed and the fourth throws, so the play counts 3 writes.
    device->failWriteNumber = 3;
    {
        std::lock_guard lock(mutex);
        reports.clear();
    }
    start();
    ASSERT_TRUE(playEnds(0));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !reported().isEmpty(); }));
    EXPECT_EQ(reported()[0], "AudioFailure: device gone");
    EXPECT_EQ(device->play(0).writes, 3u);
}

TEST_F(SoundAlertRunnableTest, DeviceFailingAfterACutIsNotAFailure) {
    // The held write is write 0, which fails once released after the cut: no report follows and no
    // write is counted.
    device->failWriteNumber = 0; // the write under way when the cut comes fails
    device->hold();
    fired = true;
    start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->isWriteHeld(); }));
    fired = false;
    runnable->check();
    device->release();
    ASSERT_TRUE(playEnds(0));
    ASSERT_TRUE(passesGoBy(3));
    EXPECT_TRUE(reported().isEmpty());
    EXPECT_EQ(device->play(0).writes, 0u);
}

// With nothing fired the thread sleeps (an hour here) until an alarm fires; a firing wakes
// it at once, but a pause between plays under way runs to its end.
TEST_F(SoundAlertRunnableTest, AFiringWakesTheIdleThreadAtOnceButCutsNoPauseShort) {
    // With an hour of idle wait and of pause, only the wake from alarmFired can explain the quick
    // first play, and a second play within 300 ms could only come from cutting the pause.
    idleWait = 1h;
    pauseDelay = 1h;
    start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return passes >= 1; }));
    fired = true;
    runnable->alarmFired();
    ASSERT_TRUE(playEnds(0)) << "the idle thread was not woken";
    // Another item fires during the hour-long pause after the first play.
    runnable->alarmFired();
    EXPECT_FALSE(testsupport::waitUntil([&] { return device->playCount() > 1; }, 300ms));
    // Two passes: the idle one and the one that played; the thread is still inside the hour-long
    // pause.
    EXPECT_EQ(passes, 2) << "the pause went on";
}

TEST_F(SoundAlertRunnableTest, StopEndsALongIdleWaitAtOnce) {
    idleWait = 1h;
    start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return passes >= 1; }));
    runnable->stopThread();
    EXPECT_TRUE(testsupport::waitUntil([&] { return runnable->hasEnded(); }, 2s));
    // The hour-long wait ended on the stop without another clock read and without opening the
    // device.
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(device->opens(), 0);
}

TEST_F(SoundAlertRunnableTest, StopEndsTheThreadAtOnceEvenMidPlay) {
    device->hold();
    fired = true;
    start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->isWriteHeld(); }));
    runnable->stopThread();
    device->release();
    ASSERT_TRUE(testsupport::waitUntil([&] { return runnable->hasEnded(); }, 2s));
    // The held write completes, no further write follows the stop, and the device is closed.
    EXPECT_EQ(device->play(0).writes, 1u);
    EXPECT_TRUE(device->play(0).closed);
    EXPECT_EQ(runnable->name(), "Alarm Sound Thread");

    // Stopped before it was started: it ends without a pass.
    runnable = nullptr;
    passes = 0;
    SoundAlertRunnable::Services s;
    // The comma expression counts the pass, then returns the current clock value.
    s.clock = [this] { return ++passes, now.load(); };
    s.line = std::make_unique<FakePcmOutput>(device);
    auto early = std::make_shared<SoundAlertRunnable>(options, nls, std::move(s));
    early->stopThread();
    // run is called directly on this thread; having been stopped beforehand, it returns without
    // reading the clock.
    early->run();
    EXPECT_EQ(passes, 0);
}
