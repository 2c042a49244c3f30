/*
 * Shows the notification, then again after each delay, until the runnable is stopped.
 */
#include "TrayAlertRunnable.h"

TrayAlertRunnable::TrayAlertRunnable(ShowMessage tray, QString title, QString message,
                                     std::chrono::milliseconds delay)
    : StoppableRunnable(QStringLiteral("Tray Message Thread")), _tray(std::move(tray)), _title(std::move(title)),
      _message(std::move(message)), _delay(delay) {}

void TrayAlertRunnable::run() {
    while (!isStopped()) {
        _tray(_title, _message);
        // A true result from pause returns at once, with no further showing.
        if (pause(_delay))
            return;
    }
}
