#pragma once
// The "Autosave Thread": saves the to-do list soon after every change, so the user never has
// to. It looks at the modified flag at once and then after each pause of
// AUTOSAVE_TIMER_INTERVAL. The save reports its own I/O failures; any other failure is
// reported once and ends the thread (the shut-down save still writes the list).
#include "Constants.h"
#include "StoppableRunnable.h"

#include <chrono>

class Saveable;

class AutoSaveRunnable : public StoppableRunnable {
public:
    static inline const QString THREAD_NAME = QStringLiteral("Autosave Thread");

    explicit AutoSaveRunnable(Saveable& model,
                              std::chrono::milliseconds interval = std::chrono::milliseconds(
                                  Constants::AUTOSAVE_TIMER_INTERVAL));

    void run() override;

private:
    Saveable& _model;
    const std::chrono::milliseconds _interval;
};
