#pragma once
// Base of every worker: a stop flag and pauses that are timed waits on the runnable's own
// lock, so a stop ends a pause at once. A wake() ends the current (or next) pause early
// without stopping; it is remembered until a pause consumes it, so it is never lost.
// notifyWork() ends only an idle wait (waitForWork), the current or the next one, and leaves
// timed pauses alone: new work does not cut short a pause that is part of a schedule.
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class StoppableRunnable {
public:
    explicit StoppableRunnable(QString name) : _name(std::move(name)) {}
    virtual ~StoppableRunnable() = default;
    StoppableRunnable(const StoppableRunnable&) = delete;
    StoppableRunnable& operator=(const StoppableRunnable&) = delete;

    virtual void run() = 0;

    // The thread's full name (the OS keeps only 15 bytes of it).
    const QString& name() const { return _name; }

    void stopThread();
    void wake();
    void notifyWork();
    bool isStopped() const;

    bool hasStarted() const { return _started; }
    bool hasEnded() const { return _ended; }
    void markStarted() { _started = true; }
    void markEnded() { _ended = true; }

protected:
    // Waits at most `duration`; true when the runnable was stopped (before or during the wait).
    bool pause(std::chrono::milliseconds duration);
    // Waits until the wall clock reads `deadline`: the wait is on CLOCK_REALTIME, so setting
    // the clock or resuming from suspend moves its end. Ended early like pause().
    bool pauseUntil(std::chrono::system_clock::time_point deadline);
    // Waits for notifyWork() (or a wake or a stop) for at most `longest`; true when stopped.
    bool waitForWork(std::chrono::milliseconds longest);

private:
    QString _name;
    mutable std::mutex _mutex;
    std::condition_variable _cv;
    bool _stop = false;
    bool _woken = false;
    bool _work = false;
    std::atomic<bool> _started{false};
    std::atomic<bool> _ended{false};
};
