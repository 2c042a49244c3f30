#include "UserAppPreferences.h"

#include "FileOps.h"

#include <QDir>
#include <QSysInfo>

namespace {

// Lower-cases ASCII letters only, so the result does not depend on the locale.
QString asciiLower(const QString& s) {
    QString out = s;
    for (QChar& c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return out;
}

// Strips every character up to U+0020 (blanks and control characters) at both ends.
QString trimControls(const QString& s) {
    int start = 0;
    int end = s.size();
    while (start < end && s[start].unicode() <= 0x20)
        ++start;
    while (end > start && s[end - 1].unicode() <= 0x20)
        --end;
    return s.mid(start, end - start);
}

// Joins path pieces and collapses repeated separators, keeping a leading double one (a UNC share).
QString joinPath(const QStringList& parts, const QString& sep) {
    QString path = parts.join(sep);
    const bool unc = path.startsWith(sep + sep);
    QString doubled = sep + sep;
    while (path.contains(doubled))
        path.replace(doubled, sep);
    if (unc)
        path.prepend(sep);
    return path;
}

} // namespace

QString UserAppPreferences::computeDirectory(const QString& appId, const PlatformInfo& p) {
    const bool windows = trimControls(asciiLower(p.osName)).startsWith(QStringLiteral("windows"));
    if (!windows)
        return joinPath({p.userHome, QStringLiteral(".orbinet"), asciiLower(appId)}, p.separator);

    const QString appData = QStringLiteral("Application Data");
    QString base;
    if (auto v = p.env(QStringLiteral("APPDATA"))) {
        base = *v;
    } else if (auto profile = p.env(QStringLiteral("USERPROFILE"))) {
        base = *profile + p.separator + appData;
    } else {
        auto drive = p.env(QStringLiteral("HOMEDRIVE"));
        auto path = p.env(QStringLiteral("HOMEPATH"));
        if (drive && path)
            base = *drive + *path + p.separator + appData;
        else
            base = p.userHome + p.separator + appData;
    }
    // An empty APPDATA leaves the path starting with the separator.
    return joinPath({base, QStringLiteral("Orbinet"), appId}, p.separator);
}

UserAppPreferences::PlatformInfo UserAppPreferences::currentPlatform() {
    PlatformInfo p;
    p.osName = QSysInfo::productType();
    p.env = [](const QString& name) -> std::optional<QString> {
        const QByteArray key = name.toLocal8Bit();
        if (!qEnvironmentVariableIsSet(key.constData()))
            return std::nullopt;
        return qEnvironmentVariable(key.constData());
    };
    // $HOME rather than the password database, so a run (and a test) can choose its home.
    p.userHome = QDir::homePath();
    p.separator = QStringLiteral("/");
    return p;
}

QString UserAppPreferences::getDirectory(const QString& appId) {
    const QString dir = computeDirectory(appId, currentPlatform());
    // Private: another account on the machine must not read the list through it.
    FileOps::makePrivatePath(dir);
    return dir;
}
