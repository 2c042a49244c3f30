#pragma once
// The one way out of the process. Once the shutdown hook is registered every exit runs it
// exactly once (on its own thread, "Shutdown Hook"), then closes the log and ends the process
// without running static destructors, so worker threads never meet destroyed objects.
#include <functional>

class ProcessExit {
public:
    using Hook = std::function<void()>;
    using Terminator = std::function<void(int status)>;

    static void registerHook(Hook hook);
    static bool hookRegistered();

    // Ends the process with the status. A second request from the hook's own thread (for
    // example a failure reported while the hook runs) returns so the hook can go on; a request
    // from any other thread during shut-down waits for the end.
    static void exit(int status);

    static bool isShuttingDown();

    // A library that calls exit() itself (Qt does when the display connection breaks) still
    // gets the orderly shut-down: the hook runs once and the process ends with status 1.
    static void installExitSafetyNet();

    // Tests replace the final _exit (the terminator must not return to a live process
    // in production; tests use it to observe the status).
    static void setTerminator(Terminator terminator);
    static void resetForTests();
};
