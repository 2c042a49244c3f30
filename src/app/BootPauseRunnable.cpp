/*
 * Runs once: it waits for the delay, then starts each non-null thread through the starter in list
 * order, and finally calls the scheduling function when one is set.
 */
#include "BootPauseRunnable.h"

BootPauseRunnable::BootPauseRunnable(std::vector<std::shared_ptr<StoppableRunnable>> threads,
                                     std::function<void()> scheduleAlarms, std::chrono::milliseconds delay,
                                     Starter starter)
    : StoppableRunnable(QStringLiteral("Boot Pause Thread")), _threads(std::move(threads)),
      _scheduleAlarms(std::move(scheduleAlarms)), _delay(delay), _starter(std::move(starter)) {}

void BootPauseRunnable::run() {
    // When pause reports true, the run ends here: no thread is started and no alarm is scheduled.
    if (pause(_delay))
        return;
    for (const auto& thread : _threads) {
        if (thread)
            _starter(thread);
    }
    if (_scheduleAlarms)
        _scheduleAlarms();
}
