/*
 * Loops until stopped, saving only when the model reports a modification.
 */
#include "AutoSaveRunnable.h"

#include "ExceptionHandler.h"
#include "Saveable.h"

AutoSaveRunnable::AutoSaveRunnable(Saveable& model, std::chrono::milliseconds interval)
    : StoppableRunnable(THREAD_NAME), _model(model), _interval(interval) {}

void AutoSaveRunnable::run() {
    while (!isStopped()) {
        try {
            if (_model.isModified())
                _model.save();
        } catch (...) {
            ExceptionHandler::handleCurrent();
            return;
        }
        // A true result from pause ends the loop without another check.
        if (pause(_interval))
            return;
    }
}
