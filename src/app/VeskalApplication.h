#pragma once
// The application object: failures that escape an event handler are reported instead of
// ending the program.
#include <QApplication>

class VeskalApplication : public QApplication {
    Q_OBJECT
public:
    // The name the desktop shows for the tray item and the notifications. Only the desktop
    // sees it: the program's own files are found without it. The display name is not set
    // apart, because Qt would then append it to every window title; unset, it is this name.
    static inline const QString NAME = QStringLiteral("Veskal");

    VeskalApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
