#pragma once
// Qt's event handlers and slots must never be left by an exception (Qt is not built to
// unwind through them). Work done on their behalf runs through here: a failure is written
// as a warning and the handler stops.
#include <QtGlobal>
#include <exception>

namespace HandlerGuard {

// Runs work; returns false after writing a warning naming where, when it failed.
template <class Work>
bool run(const char* where, Work&& work) noexcept {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        qWarning("%s: %s", where, e.what());
    } catch (...) {
        qWarning("%s: unknown failure", where);
    }
    return false;
}

} // namespace HandlerGuard
