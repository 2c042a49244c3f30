#pragma once
// Locates (and creates) the per-user directory that holds the settings, the data file by
// default, both backups and the error log.
#include <QString>
#include <functional>
#include <optional>

class UserAppPreferences {
public:
    // What the directory rule depends on; injectable so the Windows rules can be checked anywhere.
    struct PlatformInfo {
        QString osName;
        std::function<std::optional<QString>(const QString&)> env; // none = variable not set
        QString userHome;
        QString separator;
    };

    // The per-user directory for the application id, created with its parents when missing
    // (the outcome of the creation is ignored; later file operations fail on their own).
    static QString getDirectory(const QString& appId);

    // The pure rule behind getDirectory.
    static QString computeDirectory(const QString& appId, const PlatformInfo& platform);

    // This machine: the OS product name, the process environment, $HOME and "/".
    static PlatformInfo currentPlatform();
};
