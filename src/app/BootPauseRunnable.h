#pragma once
// Waits a little after start-up, then starts the worker threads and schedules the stored
// alarms, so nothing rings or saves before the user has seen the window (or a warning).
#include "model/StoppableRunnable.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class BootPauseRunnable : public StoppableRunnable {
public:
    using Starter = std::function<void(const std::shared_ptr<StoppableRunnable>&)>;

    // threads: started in this order; scheduleAlarms: run after they started (it hands the
    // alarm scheduling to the GUI thread).
    BootPauseRunnable(std::vector<std::shared_ptr<StoppableRunnable>> threads, std::function<void()> scheduleAlarms,
                      std::chrono::milliseconds delay, Starter starter);

    void run() override;

private:
    std::vector<std::shared_ptr<StoppableRunnable>> _threads;
    std::function<void()> _scheduleAlarms;
    std::chrono::milliseconds _delay;
    Starter _starter;
};
