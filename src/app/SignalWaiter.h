#pragma once
// Termination signals (SIGTERM, SIGINT, SIGHUP: kill, Ctrl+C, logout) end the program
// through the orderly exit, so they save like Quit does. The signals are blocked in every
// thread and taken by one waiting thread.
class SignalWaiter {
public:
    // Must run before any thread is created, so every thread inherits the mask.
    static void blockTerminationSignals();
    // Starts the thread that waits for the signals and exits with 128 + the signal number.
    static void start();
};
