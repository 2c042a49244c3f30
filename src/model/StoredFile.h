#pragma once
// Loading of the program's XML files with their backup fallback, shared by the settings
// and the data file.
#include <QByteArray>
#include <QString>
#include <functional>

class StoredFile {
public:
    enum class Source {
        Missing,          // no main file: the caller keeps its defaults, the backup is not consulted
        Main,             // the main file was read
        BackupMissing,    // the main file failed and there is no backup: defaults
        Backup,           // the main file failed and the backup was read
        BackupUnreadable, // the main file failed and the backup could not be read (reported): defaults
    };

    struct Names {
        QString main;             // path of the main file
        QString backup;           // path of the backup file
        QString failureLogPrefix; // e.g. "Cannot load options file. Trying backup. "
        QString unreadableStem;   // e.g. "veskal-options": a failed main is kept as <stem>-unreadable-<time>.xml
        QString keepDirectory;    // where that copy goes (the per-user directory)
    };

    // Reads main (else backup) and hands the bytes to parse, which must leave the caller's object
    // untouched when it throws. A failed main is logged and copied aside before anything can
    // overwrite it. A backup that cannot be read is reported through the error handler; one that
    // fails to parse lets its failure escape.
    static Source load(const Names& names, const std::function<void(const QByteArray&)>& parse);

    // Reads a whole file; IoFailure when it cannot be opened or read (a directory included).
    static QByteArray readAll(const QString& path);

    // Copies an unreadable file to <dir>/<stem>-unreadable-<yyyyMMdd-HHmmss>.xml and logs it;
    // returns the copy's path, or an empty string when nothing could be kept.
    static QString keepUnreadableCopy(const QString& path, const QString& dir, const QString& stem);
};
