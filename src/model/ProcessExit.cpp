#include "ProcessExit.h"

#include "Constants.h"
#include "ExceptionHandler.h"
#include "ThreadGroup.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

struct ExitState {
    std::mutex mutex;
    ProcessExit::Hook hook;
    ProcessExit::Terminator terminator;
    std::atomic<bool> shuttingDown{false};
    std::thread::id hookThread;
};

ExitState& state() {
    // Never destroyed: the exit safety net runs after the static destructors of everything
    // made after it was installed (the hook is registered later), and must still find this.
    static ExitState* s = new ExitState;
    return *s;
}

[[noreturn]] void waitForever() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

} // namespace

void ProcessExit::registerHook(Hook hook) {
    std::lock_guard lock(state().mutex);
    state().hook = std::move(hook);
}

bool ProcessExit::hookRegistered() {
    std::lock_guard lock(state().mutex);
    return static_cast<bool>(state().hook);
}

bool ProcessExit::isShuttingDown() { return state().shuttingDown.load(); }

void ProcessExit::setTerminator(Terminator terminator) {
    std::lock_guard lock(state().mutex);
    state().terminator = std::move(terminator);
}

void ProcessExit::resetForTests() {
    std::lock_guard lock(state().mutex);
    state().hook = nullptr;
    state().terminator = nullptr;
    state().shuttingDown = false;
    state().hookThread = {};
}

void ProcessExit::installExitSafetyNet() {
    std::atexit([] { ProcessExit::exit(Constants::EXIT_FAILURE_STATUS); });
}

void ProcessExit::exit(int status) {
    ExitState& s = state();
    Hook hook;
    Terminator terminator;
    {
        std::unique_lock lock(s.mutex);
        if (s.shuttingDown) {
            if (std::this_thread::get_id() == s.hookThread)
                return;
            lock.unlock();
            waitForever();
        }
        s.shuttingDown = true;
        hook = s.hook;
        terminator = s.terminator;
    }
    if (hook) {
        const auto runHook = [&s, hook](bool ownThread) {
            {
                std::lock_guard lock(s.mutex);
                s.hookThread = std::this_thread::get_id();
            }
            if (ownThread)
                ThreadGroup::nameCurrentThread(QStringLiteral("Shutdown Hook"));
            // A failure escaping the hook is reported like any thread's; the log is then not
            // closed by the hook itself but below.
            ThreadGroup::runReported([&hook] { hook(); });
        };
        try {
            std::thread hookThread(runHook, true);
            hookThread.join();
        } catch (const std::system_error&) {
            // No thread to be had: the shut-down runs here rather than not at all.
            runHook(false);
        }
    }
    ExceptionHandler::closeLog();
    std::fflush(stdout);
    std::fflush(stderr);
    if (terminator) {
        terminator(status);
        return;
    }
    ::_exit(status);
}
