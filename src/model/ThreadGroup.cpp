/*
 * Starts detached, named worker threads whose bodies run under runReported, so an exception
 * escaping a body goes to ExceptionHandler::handleCurrent instead of ending the process. The
 * runnable overload also marks the runnable started before its thread exists and ended afterwards.
 */
#include "ThreadGroup.h"

#include "ExceptionHandler.h"
#include "StoppableRunnable.h"

#include <pthread.h>
#include <thread>

std::string ThreadGroup::osThreadName(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    // Example: 14 ASCII bytes followed by a two-byte character make 16 bytes; cut starts at 15,
    // which is a continuation byte, and backs up to 14.
    int cut = std::min<int>(utf8.size(), 15);
    // Back up over continuation bytes so no character is split.
    while (cut > 0 && cut < utf8.size() && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(utf8.constData(), static_cast<std::size_t>(cut));
}

void ThreadGroup::nameCurrentThread(const QString& name) {
    pthread_setname_np(pthread_self(), osThreadName(name).c_str());
}

void ThreadGroup::runReported(const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        ExceptionHandler::handleCurrent();
    }
}

void ThreadGroup::start(const QString& name, std::function<void()> body) {
    std::thread thread([name, body = std::move(body)] {
        nameCurrentThread(name);
        runReported(body);
    });
    thread.detach();
}

void ThreadGroup::start(const std::shared_ptr<StoppableRunnable>& runnable) {
    runnable->markStarted();
    start(runnable->name(), [runnable] {
        ThreadGroup::runReported([&runnable] { runnable->run(); });
        // Reached even when run throws, since runReported catches the exception; the captured
        // shared pointer keeps the runnable alive until here.
        runnable->markEnded();
    });
}
