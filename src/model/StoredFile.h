#pragma once
// Loading of the program's XML files with their backup fallback, shared by the settings
// and the data file.
#include "FileOps.h"
#include "KnownDocument.h"
#include "utils/core/Failure.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

class StoredFile {
public:
    enum class Source {
        Missing,          // neither main file nor backup: the caller keeps its defaults
        Main,             // the main file was read
        BackupMissing,    // the main file failed and there is no backup: defaults
        Backup,           // the main file failed (or was missing) and the backup was read
        BackupUnreadable, // the main file failed and the backup could not be read (reported): defaults
    };

    struct Names {
        QString main;             // path of the main file
        QString backup;           // path of the backup file
        QString failureLogPrefix; // e.g. "Cannot load options file. Trying backup. "
        QString keptStem;         // e.g. "veskal-options": a failed main is kept as <stem>-unreadable-<time>.xml
        QString keepDirectory;    // where that copy goes (the per-user directory)
    };

    // Copies kept of each kind and stem; the oldest beyond go.
    static constexpr int MAX_KEPT_COPIES = 10;

    // Where a copy of a file was kept, or why none could be.
    struct KeptCopy {
        QString path; // empty: none kept
        QString problem;
    };

    // Removes the temporary files a save killed part-way left beside main and backup, and
    // beside the kept copies; then reads main (else backup) and hands the bytes to parse,
    // which must leave the caller's object untouched when it throws. A failed main is logged
    // and copied aside before anything can overwrite it. One that another account put in a
    // folder it can write to is refused and logged the same way, unread, so nothing of it is
    // kept. A backup that cannot be read is reported through the error handler; one that fails
    // to parse lets its failure escape. The user is told through the error handler of a
    // failed main whose bytes were kept (naming the file, why and where the copy is) and of
    // any failed main when there is no backup to fall back on.
    // `mainDocument` becomes main's document when that was read, else nothing: the saves
    // refresh the backup only from a main file that holds it.
    static Source load(const Names& names, const std::function<void(const QByteArray&)>& parse,
                       KnownDocument& mainDocument, FileOps& ops = FileOps::system());

    // Reads a whole regular file; IoFailure when it cannot be opened or read, or is a folder,
    // a FIFO or a device.
    static QByteArray readAll(const QString& path);

    // Keeps the bytes of an unreadable file as <dir>/<stem>-unreadable-<yyyyMMdd-HHmmss>.xml
    // (mode 0600) and logs it, unless a kept copy of either kind already holds the same bytes;
    // returns the copy that holds them, or why none could be kept.
    static KeptCopy keepUnreadableCopy(const QByteArray& bytes, const QString& path, const QString& dir,
                                       const QString& stem);
    // Keeps the bytes of a file that a save is about to replace although the program never read
    // them whole nor wrote them (changed behind its back, or found in a data folder chosen since)
    // as <dir>/<stem>-replaced-<yyyyMMdd-HHmmss>.xml and logs it, unless a kept copy of either
    // kind holds them already. The first copy kept in a run is set in toTell, ending with the
    // caller's sentence on what was saved instead, for the caller to report through the error
    // handler once it holds no lock. Returns the path of the copy that
    // holds them; throws IoFailure when none can be kept, and the save must not go on then.
    static QString keepReplacedCopy(const QByteArray& bytes, const QString& path, const QString& dir,
                                    const QString& stem, const QString& savedInItsPlace,
                                    std::optional<ReplacedFileFailure>& toTell);

    // Removes the program's own temporary files for `path` (".<name>.tmp-<random>", regular
    // files only) from its folder.
    static void removeLeftovers(const QString& path);
    // The same for the temporary files of kept copies <stem>-unreadable-*.xml and
    // <stem>-replaced-*.xml in dir.
    static void removeKeptCopyLeftovers(const QString& dir, const QString& stem);

    // Forgets that the user was told of a kept copy in this run.
    static void resetForTests();

private:
    static std::atomic<bool> _toldOfKeptCopy;
};
