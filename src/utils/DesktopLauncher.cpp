/*
 * Opens local files and web addresses through QDesktopServices, first checking what it can and
 * turning every refusal into a DesktopFailure with a message for the user.
 */
#include "DesktopLauncher.h"

#include "utils/core/Failure.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {

class DesktopFailure : public Failure {
public:
    explicit DesktopFailure(const QString& message) : Failure(QStringLiteral("DesktopFailure"), message) {}
};

} // namespace

void QtDesktopLauncher::open(const QString& file) {
    // A relative name is resolved against the process's current directory.
    const QString path = QDir::current().absoluteFilePath(file);
    if (!QFileInfo(path).isFile())
        throw DesktopFailure(QStringLiteral("File not found: ") + path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw DesktopFailure(QStringLiteral("Cannot open ") + path);
}

void QtDesktopLauncher::browse(const QUrl& url) {
    // An address typed without a scheme is rejected here rather than passed on to the desktop.
    if (!url.isValid() || url.scheme().isEmpty())
        throw DesktopFailure(QStringLiteral("Malformed address: ") + url.toString());
    if (!QDesktopServices::openUrl(url))
        throw DesktopFailure(QStringLiteral("Cannot open ") + url.toString());
}
