/*
 * Lets Qt dispatch each event, but an exception thrown by any handler goes to ExceptionHandler and
 * the event counts as unhandled.
 */
#include "VeskalApplication.h"

#include "model/ExceptionHandler.h"

VeskalApplication::VeskalApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(NAME);
}

bool VeskalApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ExceptionHandler::handleCurrent();
        return false;
    }
}
