#pragma once
// The main window and the hub the rest of the program reaches: it owns the text resource,
// the settings, the single-instance lock and the worker runnables, runs the start-up
// sequence and the orderly shut-down.
#include "model/FrameBounds.h"
#include "utils/core/Nls.h"

#include <QMainWindow>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class AppMutex;
class BootPauseRunnable;
class Options;
class Prompts;
class StoppableRunnable;

class UI : public QMainWindow {
    Q_OBJECT
public:
    // What start-up and shut-down call out to; the program uses the real ones, tests fakes.
    struct Services {
        Prompts* prompts = nullptr;
        std::chrono::milliseconds bootPauseDelay{3000};
        std::function<void(int status)> exit;                      // the orderly process exit
        std::function<void(std::function<void()> hook)> registerHook; // the process shutdown hook
        std::function<void(const std::shared_ptr<StoppableRunnable>&)> startThread;
    };

    // The program's services: real boxes, the real exit and hook, real threads.
    static Services defaultServices(Prompts* prompts);

    // The one main window of the process, made on first use with the default services.
    static UI& getInstance();

    explicit UI(Services services);
    ~UI() override;

    // The start-up sequence; returns once the boot pause has been started (or, in tests,
    // after an exit was requested).
    void init();
    // The orderly shut-down steps, run once by the shutdown hook (on its own thread).
    void shuttingDown();

    const Nls& getNls() const { return _nls; }
    Options* getOptions() const { return _options.load(); }

    void updateTitle();
    // Moves r inside the free area of the window's screen; the size is never changed.
    FrameBounds checkBounds(FrameBounds r) const;

    // Whether an exit was requested during init (only observable when the exit returns: tests).
    bool exitRequested() const { return _exitRequested; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void requestExit(int status);
    void applyStoredBounds();
    void publishWindowState();

    Services _services;
    Nls _nls;

    // Set once during start-up; read by the shutdown hook, which may run on another thread
    // at any moment, hence atomic.
    std::unique_ptr<AppMutex> _appMutexOwner;
    std::atomic<AppMutex*> _appMutex{nullptr};
    std::unique_ptr<Options> _optionsOwner;
    std::atomic<Options*> _options{nullptr};
    std::atomic<std::shared_ptr<BootPauseRunnable>> _bootPauseRunnable;

    std::atomic<bool> _visible{false};
    std::atomic<bool> _shutDownDone{false};
    bool _exitRequested = false;
};
