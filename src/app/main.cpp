// Veskal: a to-do list with alarms that lives in the system tray.
#include "app/QtPrompts.h"
#include "app/SignalWaiter.h"
#include "app/UI.h"
#include "app/VeskalApplication.h"
#include "model/Constants.h"
#include "model/ExceptionHandler.h"
#include "model/ProcessExit.h"

#include <csignal>

int main(int argc, char** argv) {
    (void)argc;
    // Before any thread exists, so every thread inherits the blocked termination signals.
    SignalWaiter::blockTerminationSignals();
    // Output to a pipe nobody reads any more (a log reader that went away) must not end the
    // program without its orderly shut-down: such a write just fails. So does a write past
    // the file size limit (ulimit -f), which the saves report like a full disk.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    // Only the program name reaches Qt: no argument may change anything (-style, -platform ...).
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    VeskalApplication app(qtArgc, qtArgv);
    VeskalApplication::setQuitOnLastWindowClosed(false);

    static QtPrompts prompts;
    ExceptionHandler::setPresenter([](const QString& title, const QString& text) {
        prompts.message(nullptr, title, text, Prompts::Kind::Error);
    });
    SignalWaiter::start();
    ProcessExit::installExitSafetyNet();

    try {
        UI::getInstance().init();
    } catch (...) {
        // Whatever stops start-up, even exhausted memory, is reported and ends this copy:
        // a half-started, invisible process would hold the lock and refuse every later start.
        ExceptionHandler::handleCurrent();
        ExceptionHandler::closeLog();
        ProcessExit::exit(Constants::EXIT_FAILURE_STATUS);
    }
    ProcessExit::exit(VeskalApplication::exec());
    return 0;
}
