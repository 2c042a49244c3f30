#pragma once
// The program's worker threads: named, detached, and with every failure that escapes a
// thread's body reported as ExceptionHandler::handle reports it (instead of terminating).
#include <QString>
#include <functional>
#include <memory>
#include <string>

class StoppableRunnable;

class ThreadGroup {
public:
    static inline const QString NAME = QStringLiteral("Veskal Thread Group");

    // Starts a detached thread with the name that runs body.
    static void start(const QString& name, std::function<void()> body);
    // Starts a detached thread named after the runnable that runs it (and keeps it alive).
    static void start(const std::shared_ptr<StoppableRunnable>& runnable);

    // Runs body and reports whatever escapes it, as the group's handler does.
    static void runReported(const std::function<void()>& body);

    // Names the calling thread for the OS (which keeps at most 15 bytes).
    static void nameCurrentThread(const QString& name);
    // The name cut to at most 15 UTF-8 bytes without splitting a character.
    static std::string osThreadName(const QString& name);
};
