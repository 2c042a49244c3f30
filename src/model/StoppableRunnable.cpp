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

void StoppableRunnable::notifyWork() {
    std::lock_guard lock(_mutex);
    _work = true;
    _cv.notify_all();
}

bool StoppableRunnable::isStopped() const {
    std::lock_guard lock(_mutex);
    return _stop;
}

bool StoppableRunnable::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(_mutex);
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer does not see the steady-clock wait (pthread_cond_clockwait) re-take the
    // lock and reports false races; its build waits on the system clock instead.
    _cv.wait_until(lock, std::chrono::system_clock::now() + duration, [this] { return _stop || _woken; });
#else
    _cv.wait_for(lock, duration, [this] { return _stop || _woken; });
#endif
    _woken = false;
    return _stop;
}

bool StoppableRunnable::pauseUntil(std::chrono::system_clock::time_point deadline) {
    std::unique_lock lock(_mutex);
    // A system-clock deadline is an absolute CLOCK_REALTIME time (pthread_cond_timedwait).
    _cv.wait_until(lock, deadline, [this] { return _stop || _woken; });
    _woken = false;
    return _stop;
}

bool StoppableRunnable::waitForWork(std::chrono::milliseconds longest) {
    std::unique_lock lock(_mutex);
    const auto woken = [this] { return _stop || _woken || _work; };
#if defined(__SANITIZE_THREAD__)
    _cv.wait_until(lock, std::chrono::system_clock::now() + longest, woken);
#else
    _cv.wait_for(lock, longest, woken);
#endif
    _woken = false;
    _work = false;
    return _stop;
}
