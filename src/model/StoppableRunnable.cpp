#include "StoppableRunnable.h"

void StoppableRunnable::stopThread() {
    std::lock_guard lock(_mutex);
    _stop = true;
    _cv.notify_all();
}

void StoppableRunnable::wake() {
    std::lock_guard lock(_mutex);
    _woken = true;
    _cv.notify_all();
}

bool StoppableRunnable::isStopped() const {
    std::lock_guard lock(_mutex);
    return _stop;
}

bool StoppableRunnable::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(_mutex);
    _cv.wait_for(lock, duration, [this] { return _stop || _woken; });
    _woken = false;
    return _stop;
}
