/*
 * Blocks the termination signals, then a dedicated thread takes them with sigwait and exits on the
 * first one.
 */
#include "SignalWaiter.h"

#include "model/ProcessExit.h"
#include "model/ThreadGroup.h"

#include <csignal>
#include <pthread.h>

namespace {

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

void SignalWaiter::blockTerminationSignals() {
    const sigset_t set = terminationSignals();
    // The mask applies to this thread only; threads created afterwards inherit it.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void SignalWaiter::start() {
    ThreadGroup::start(QStringLiteral("Signal Waiter"), [] {
        const sigset_t set = terminationSignals();
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) == 0) {
                // For example, SIGTERM (15) gives exit status 143.
                ProcessExit::exit(128 + signal);
                return;
            }
        }
    });
}
