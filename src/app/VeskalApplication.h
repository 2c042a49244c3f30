#pragma once
// The application object: failures that escape an event handler are reported instead of
// ending the program.
#include <QApplication>

class VeskalApplication : public QApplication {
    Q_OBJECT
public:
    VeskalApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
