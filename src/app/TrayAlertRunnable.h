#pragma once
// "Tray Message Thread": shows an alarm's tray notification at once and then again after
// every pause, until it is stopped (the alarm was attended to, the window gained the focus,
// another alarm replaced it, or the program ends).
#include "model/Constants.h"
#include "model/StoppableRunnable.h"

#include <QString>
#include <chrono>
#include <functional>

class TrayAlertRunnable : public StoppableRunnable {
public:
    // Shows one notification; called on this thread, so it must hand over to the GUI thread.
    // A failure it throws ends the thread (the thread group reports it).
    using ShowMessage = std::function<void(const QString& title, const QString& message)>;

    TrayAlertRunnable(ShowMessage tray, QString title, QString message,
                      std::chrono::milliseconds delay = std::chrono::milliseconds(
                          Constants::ALARM_TRAY_POPUP_PAUSE_DELAY));

    void run() override;

    const QString& title() const { return _title; }
    const QString& message() const { return _message; }

private:
    ShowMessage _tray;
    QString _title;
    QString _message;
    std::chrono::milliseconds _delay;
};
