#pragma once
// Drives modal windows from a test: a dialog's exec() blocks the test until the dialog closes,
// so what the user would do in it is scheduled beforehand and runs once the window shows.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

namespace testsupport {

// Calls act(window) once a modal window other than `except` is showing; gives up (and counts
// the miss in *missed, when given) after the deadline.
inline void whenModal(std::function<void(QWidget*)> act, QWidget* except = nullptr,
                      std::chrono::milliseconds deadline = std::chrono::milliseconds(5000), int* missed = nullptr) {
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, qApp, [=] {
        QWidget* window = QApplication::activeModalWidget();
        if (window && window != except && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(window);
        } else if (clock->elapsed() > deadline.count()) {
            timer->stop();
            timer->deleteLater();
            if (missed)
                ++*missed;
        }
    });
    timer->start();
}

} // namespace testsupport
