#include "SoundAlertRunnable.h"

#include "AlsaPcmOutput.h"
#include "AudioFailures.h"
#include "SoundPlan.h"
#include "WaveSound.h"
#include "model/ExceptionHandler.h"
#include "model/Options.h"
#include "utils/core/Nls.h"

#include <QDateTime>
#include <algorithm>
#include <vector>

namespace {

// Closes the device however play() leaves.
class LineCloser {
public:
    explicit LineCloser(PcmOutput& line) : _line(line) {}
    ~LineCloser() { _line.close(); }
    LineCloser(const LineCloser&) = delete;
    LineCloser& operator=(const LineCloser&) = delete;

private:
    PcmOutput& _line;
};

} // namespace

SoundAlertRunnable::SoundAlertRunnable(const Options& options, const Nls& nls, Services services)
    : StoppableRunnable(QStringLiteral("Alarm Sound Thread")), _options(options), _services(std::move(services)),
      _alarmTitle(nls.get(QStringLiteral("alarm-tray-title"))),
      _fileNotFound(nls.get(QStringLiteral("alarm-file-not-found"))) {
    if (!_services.handle)
        _services.handle = [](const std::exception& e) { ExceptionHandler::handle(e); };
    if (!_services.clock)
        _services.clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!_services.line)
        _services.line = std::make_unique<AlsaPcmOutput>();
}

SoundAlertRunnable::~SoundAlertRunnable() = default;

void SoundAlertRunnable::run() {
    qint64 periodStart = 0;
    if (isStopped())
        return;
    for (;;) {
        // A cut means every ringing item was attended to: whatever fires next starts afresh
        // instead of finding an old period whose duration has run out.
        if (_cut.exchange(false))
            periodStart = 0;
        const bool enabled = _options.isAlarmSoundEnabled();
        const bool anyFired = checkModel();
        const bool fired = enabled && anyFired;
        const qint64 now = _services.clock();
        const SoundPlan::Step step =
            SoundPlan::next(enabled, fired, periodStart, now, _options.getAlarmSoundDuration(),
                            _options.getAlarmSoundRepeatDelay(), _services.pauseDelay);
        switch (step.action) {
        case SoundPlan::Action::Play:
            periodStart = step.periodStart;
            play();
            // After a cut the pause is skipped, so a new alarm is heard within one poll.
            if (!_cut && pause(step.wait))
                return;
            break;
        case SoundPlan::Action::RepeatWait:
            if (step.wait.count() > 0 && pause(step.wait))
                return;
            periodStart = 0;
            break;
        case SoundPlan::Action::Idle:
            periodStart = 0;
            break;
        }
        if (isStopped())
            return;
        // Nothing rings: sleep until an alarm fires. While something rings with the sound
        // switched off, keep looking, so switching it on is heard at the next poll.
        if (!anyFired && _services.idleWait) {
            if (waitForWork(*_services.idleWait))
                return;
        } else if (pause(_services.pollDelay)) {
            return;
        }
    }
}

void SoundAlertRunnable::alarmFired() { notifyWork(); }

void SoundAlertRunnable::check() {
    if (!checkModel()) {
        // Only a flag and a wake-up: the device belongs to the sound thread, which drops it.
        _cut = true;
        wake();
    }
}

bool SoundAlertRunnable::checkModel() const {
    return _services.checkModel && _services.checkModel();
}

bool SoundAlertRunnable::cutRequested() const {
    return _cut || isStopped();
}

std::unique_ptr<WaveSound> SoundAlertRunnable::openSound() {
    if (const std::optional<QString> custom = _options.getAlarmSound()) {
        try {
            return WaveSound::fromUrl(*custom);
        } catch (const SoundFileFailure&) {
            // The setting is left as it is, so this is shown again at every play.
            if (_services.showTrayBasicMessage)
                _services.showTrayBasicMessage(_alarmTitle, _fileNotFound);
        }
    }
    return WaveSound::fromFile(BUILTIN_SOUND);
}

void SoundAlertRunnable::play() {
    PcmOutput& line = *_services.line;
    try {
        // The device first: without one there is nothing to say about the file either.
        if (!line.open())
            return;
        LineCloser closer(line);
        const std::unique_ptr<WaveSound> sound = openSound();
        line.configure(sound->rate(), sound->channels());
        const std::size_t block = static_cast<std::size_t>(std::max(1, sound->rate() / BLOCKS_PER_SECOND));
        std::vector<int16_t> samples(block * static_cast<std::size_t>(sound->channels()));
        while (!cutRequested()) {
            const std::size_t frames = sound->read(samples.data(), block);
            if (frames == 0)
                break;
            line.write(samples.data(), frames);
        }
        if (cutRequested())
            line.drop();
        else
            line.drain([this] { return cutRequested(); });
    } catch (const std::exception& failure) {
        // A device failing after a cut has nothing left to play: not worth a report.
        if (!cutRequested())
            _services.handle(failure);
    }
}
