#pragma once
// "Alarm Sound Thread": while alarm sound is on and some item is in the fired state, plays
// the alarm sound (the built-in one or the user's WAVE file), pausing between plays, for the
// configured duration; then keeps silent for the repeat delay and begins a new period.
// The settings are read again on every pass.
#include "PcmOutput.h"
#include "model/Constants.h"
#include "model/StoppableRunnable.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class Nls;
class Options;
class WaveSound;

class SoundAlertRunnable : public StoppableRunnable {
public:
    static constexpr std::chrono::milliseconds POLL_DELAY{100};
    // Sound is written in blocks of 1/50 s, so a cut is heard within about 20 ms.
    static constexpr int BLOCKS_PER_SECOND = 50;
    static inline const QString BUILTIN_SOUND = QStringLiteral(":/resources/alert.wav");

    struct Services {
        // Whether any item is in the fired state (called on this thread and by check()).
        std::function<bool()> checkModel;
        // One tray notification; called on this thread, so it must hand over to the GUI thread.
        std::function<void(const QString& title, const QString& message)> showTrayBasicMessage;
        // Failures while playing; ExceptionHandler::handle when empty.
        std::function<void(const std::exception&)> handle;
        // Milliseconds since 1970; the system clock when empty.
        std::function<qint64()> clock;
        std::chrono::milliseconds pauseDelay{Constants::ALARM_SOUND_PAUSE_DELAY};
        std::chrono::milliseconds pollDelay{POLL_DELAY};
        // Set when the host calls alarmFired() whenever an item may have become fired: while
        // no item is, the thread then sleeps until told (at most this long) instead of
        // polling. Empty: it polls every pollDelay.
        std::optional<std::chrono::milliseconds> idleWait;
        // The playback device; ALSA's default device when empty.
        std::unique_ptr<PcmOutput> line;
    };

    // options: read on every pass; nls: the "alarm-tray-title" and "alarm-file-not-found" texts.
    SoundAlertRunnable(const Options& options, const Nls& nls, Services services);
    ~SoundAlertRunnable() override;

    void run() override;

    // Called when an alarm is attended to (GUI thread): when no item is left in the fired
    // state, the sound playing now is cut off and the thread wakes, so the next alarm starts
    // a new period at once.
    void check();
    // Called when an item may have become fired (GUI thread): an idle thread starts at once.
    // A pause or silence between plays under way is not cut short.
    void alarmFired();

private:
    bool checkModel() const;
    bool cutRequested() const;
    void play();
    std::unique_ptr<WaveSound> openSound();

    const Options& _options;
    Services _services;
    QString _alarmTitle;
    QString _fileNotFound;
    // Set by check(), cleared by the next pass of the loop; play() stops while it is set.
    std::atomic<bool> _cut{false};
};
