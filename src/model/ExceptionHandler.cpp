#include "ExceptionHandler.h"

#include "Constants.h"
#include "FileOps.h"
#include "GuiTaskQueue.h"
#include "ProcessExit.h"
#include "UserAppPreferences.h"
#include "utils/core/Failure.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStringEncoder>
#include <QThread>
#include <QTimeZone>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct LogState {
    std::mutex mutex; // one line at a time, so lines from several threads never interleave
    bool opened = false;
    bool closed = false;
    std::unique_ptr<QFile> file;
    ExceptionHandler::Presenter presenter;
};

LogState& state() {
    // Never destroyed: the shut-down logs and closes the log after static objects may be gone.
    static LogState* s = new LogState();
    return *s;
}

// Opens the log on first use; the caller holds the mutex.
void ensureOpen(LogState& s) {
    if (s.opened)
        return;
    s.opened = true;
    try {
        const QString dir = UserAppPreferences::getDirectory(Constants::PERSISTANCE_APPLICATION_ID);
        const QByteArray path = QFile::encodeName(dir + QStringLiteral("/") + ExceptionHandler::LOG_FILENAME);
        // Private to its owner like the data, and never a FIFO or device that could block
        // (non-blocking open, then only a regular file is kept).
        const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                              FileOps::FILE_MODE);
        if (fd < 0)
            return;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return;
        }
        if ((st.st_mode & 07777) != FileOps::FILE_MODE)
            (void)::fchmod(fd, FileOps::FILE_MODE); // a log left readable by an older version
        auto file = std::make_unique<QFile>();
        // No text mode: the line end is written explicitly.
        if (file->open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
            s.file = std::move(file);
        else
            ::close(fd);
    } catch (...) {
        s.file.reset();
    }
}

QString demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && out ? out.get() : name);
}

void printTrace(const QString& typeName, const std::optional<QString>& message) {
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(typeName), qUtf8Printable(message.value_or(QStringLiteral("null"))));
    std::fflush(stderr);
}

bool onGuiThread() {
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

QString ExceptionHandler::logLine(const QDateTime& when, const QString& text) {
    const QLocale c = QLocale::c();
    QString zone = when.timeZoneAbbreviation();
    if (zone.isEmpty())
        zone = QStringLiteral("GMT");
    return c.toString(when, QStringLiteral("ddd MMM dd HH:mm:ss")) + u' ' + zone + u' ' +
           c.toString(when, QStringLiteral("yyyy")) + QStringLiteral(": ") + text;
}

void ExceptionHandler::log(const QString& text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    ensureOpen(s);
    if (!s.file || s.closed)
        return;
    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray bytes = encoder(logLine(QDateTime::currentDateTime(), text) + u'\n');
    s.file->write(bytes);
    s.file->flush();
}

void ExceptionHandler::closeLog() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    ensureOpen(s);
    if (s.file && !s.closed) {
        s.file->close();
        s.closed = true;
    }
}

void ExceptionHandler::setPresenter(Presenter presenter) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.presenter = std::move(presenter);
}

void ExceptionHandler::resetForTests() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file.reset();
    s.opened = false;
    s.closed = false;
}

std::pair<QString, std::optional<QString>> ExceptionHandler::describe(const std::exception& failure) {
    if (auto* f = dynamic_cast<const Failure*>(&failure))
        return {f->typeName(), f->message()};
    const char* what = failure.what();
    std::optional<QString> message;
    if (what && *what)
        message = QString::fromUtf8(what);
    return {demangle(typeid(failure).name()), message};
}

void ExceptionHandler::handle(const std::exception& failure) {
    auto [type, message] = describe(failure);
    handle(type, message);
}

void ExceptionHandler::handleCurrent() {
    try {
        throw;
    } catch (const std::exception& e) {
        handle(e);
    } catch (...) {
        handle(QStringLiteral("unknown failure"), std::nullopt);
    }
}

void ExceptionHandler::handle(const QString& typeName, const std::optional<QString>& message) {
    const QString shown = message.value_or(QStringLiteral("null"));
    try {
        printTrace(typeName, message);
        log(typeName + QStringLiteral(" - ") + shown);
        present(QStringLiteral("Exception"), typeName + QStringLiteral("\n\n") + shown);
    } catch (const std::exception& second) {
        auto [t, m] = describe(second);
        printTrace(t, m);
        ProcessExit::exit(Constants::EXIT_FAILURE_STATUS);
    } catch (...) {
        printTrace(QStringLiteral("unknown failure"), std::nullopt);
        ProcessExit::exit(Constants::EXIT_FAILURE_STATUS);
    }
}

void ExceptionHandler::present(const QString& title, const QString& text) {
    Presenter presenter;
    {
        LogState& s = state();
        std::lock_guard lock(s.mutex);
        presenter = s.presenter;
    }
    // No boxes during shut-down: the thread that asked for the exit may be the GUI thread,
    // now waiting for the shutdown hook, so a box could never be served.
    if (!presenter || ProcessExit::isShuttingDown())
        return;
    if (onGuiThread() || !QCoreApplication::instance()) {
        presenter(title, text);
        return;
    }
    // Widgets live on the GUI thread: post the box there and wait for it to be closed, in short
    // slices so that a shut-down meanwhile does not leave this thread hanging.
    auto done = std::make_shared<std::atomic<bool>>(false);
    GuiTaskQueue::application().post(
        [presenter, title, text, done] {
            try {
                presenter(title, text);
            } catch (const std::exception& second) {
                auto [t, m] = describe(second);
                printTrace(t, m);
                *done = true;
                ProcessExit::exit(Constants::EXIT_FAILURE_STATUS);
            }
            *done = true;
        });
    while (!*done && !ProcessExit::isShuttingDown())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
