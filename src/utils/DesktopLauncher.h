#pragma once
// Opening a local file with the desktop's program for it, and a web address in the browser.
#include <QString>
#include <QUrl>

class DesktopLauncher {
public:
    virtual ~DesktopLauncher() = default;
    // Both throw DesktopFailure (with a message for the user) when they cannot.
    virtual void open(const QString& file) = 0;
    virtual void browse(const QUrl& url) = 0;
};

// The desktop's own launcher. A file that does not exist is a failure (the desktop would
// report success and then show nothing).
class QtDesktopLauncher : public DesktopLauncher {
public:
    void open(const QString& file) override;
    void browse(const QUrl& url) override;
};
