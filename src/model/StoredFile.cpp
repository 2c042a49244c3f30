#include "StoredFile.h"

#include "ExceptionHandler.h"
#include "FileOps.h"
#include "SafeSave.h"
#include "utils/core/Failure.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// True only when nothing is at the path, a link that leads nowhere included.
bool isMissing(const QString& path) {
    struct stat st;
    return ::stat(native(path).constData(), &st) != 0 && errno == ENOENT;
}

bool isRegularFile(const QString& path) {
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// What a kept copy says of its file: it failed to load, or a save replaced it unread.
const QString UNREADABLE = QStringLiteral("unreadable");
const QString REPLACED = QStringLiteral("replaced");

QRegularExpression keptCopyPattern(const QString& stem, const QString& kind, const QString& tail) {
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(stem) + u'-' + kind +
                              QStringLiteral("-(\\d{8}-\\d{6})(?:-(\\d+))?\\.xml") + tail + u'$');
}

// A kept copy: when it was last kept (its modification time), and the time stamp and number
// (0: none) of its name.
struct KeptName {
    qint64 keptAt = 0; // nanoseconds
    QString stamp;
    int number = 0;
    QString path;
    bool operator<(const KeptName& other) const {
        return std::tie(keptAt, stamp, number) < std::tie(other.keptAt, other.stamp, other.number);
    }
};

qint64 modifiedAt(const QString& path) {
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return 0;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The kept copies of the kind, oldest first. The names' local times cannot tell: they differ
// with the time zone and repeat an hour each autumn, and a copy kept again is as new as a new
// one.
std::vector<KeptName> keptCopies(const QString& dir, const QString& stem, const QString& kind) {
    const QRegularExpression pattern = keptCopyPattern(stem, kind, QString());
    std::vector<KeptName> copies;
    const QStringList names =
        QDir(dir).entryList({stem + u'-' + kind + QStringLiteral("-*.xml")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch() && !FileOps::system().isForeign(dir + u'/' + name))
            copies.push_back({modifiedAt(dir + u'/' + name), m.captured(1), m.captured(2).toInt(), dir + u'/' + name});
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Another account's file in a folder it shares with this one is no file of this program's,
// whatever its name: it is neither removed nor counted.
void removeQuietly(const QString& path) {
    if (isRegularFile(path) && !FileOps::system().isForeign(path))
        ::unlink(native(path).constData());
}

} // namespace

QByteArray StoredFile::readAll(const QString& path) { return FileOps::readRegularFile(path); }

void StoredFile::removeLeftovers(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString dir = info.absolutePath();
    const QStringList found =
        QDir(dir).entryList({u'.' + name + QStringLiteral(".tmp-*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : found) {
        if (FileOps::isTempNameFor(entry, name))
            removeQuietly(dir + u'/' + entry);
    }
}

void StoredFile::removeKeptCopyLeftovers(const QString& dir, const QString& stem) {
    for (const QString& kind : {UNREADABLE, REPLACED}) {
        const QRegularExpression pattern =
            keptCopyPattern(u'.' + stem, kind, QStringLiteral("\\.tmp-[0-9a-z]{1,10}"));
        const QStringList found = QDir(dir).entryList({u'.' + stem + u'-' + kind + QStringLiteral("-*.xml.tmp-*")},
                                                      QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& entry : found) {
            if (pattern.match(entry).hasMatch())
                removeQuietly(dir + u'/' + entry);
        }
    }
}

namespace {

// A kept copy of the stem, of either kind, that holds these bytes, or an empty string.
QString keptAlready(const QByteArray& bytes, const QString& dir, const QString& stem) {
    for (const QString& kind : {UNREADABLE, REPLACED}) {
        for (const KeptName& copy : keptCopies(dir, stem, kind)) {
            // Most differ in size, and are not read at all.
            if (QFileInfo(copy.path).size() != bytes.size())
                continue;
            try {
                if (StoredFile::readAll(copy.path) == bytes) {
                    // Kept once more: the newest, last to go.
                    ::utimensat(AT_FDCWD, native(copy.path).constData(), nullptr, 0);
                    return copy.path;
                }
            } catch (const IoFailure&) {
                // Unreadable itself: it holds nothing worth relying on.
            }
        }
    }
    return {};
}

// Removes the oldest copies of the kind beyond MAX_KEPT_COPIES, never the one just kept.
void removeOldCopies(const QString& dir, const QString& stem, const QString& kind, const QString& justKept) {
    std::vector<KeptName> copies = keptCopies(dir, stem, kind);
    std::erase_if(copies, [&justKept](const KeptName& copy) { return copy.path == justKept; });
    for (std::size_t i = 0; i + StoredFile::MAX_KEPT_COPIES - 1 < copies.size(); ++i) {
        removeQuietly(copies[i].path);
        ExceptionHandler::log(QStringLiteral("Removed the kept copy %1: only the newest %2 are kept")
                                  .arg(copies[i].path)
                                  .arg(StoredFile::MAX_KEPT_COPIES));
    }
}

// Writes <dir>/<stem>-<kind>-<yyyyMMdd-HHmmss>[-n].xml (mode 0600), then makes room; throws
// IoFailure.
QString writeKeptCopy(const QByteArray& bytes, const QString& dir, const QString& stem, const QString& kind) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = dir + u'/' + stem + u'-' + kind + u'-' + stamp;
    // Numbered past every copy of the same second, so the names of one second follow the
    // order the copies were kept in.
    int n = 0;
    for (const KeptName& existing : keptCopies(dir, stem, kind)) {
        if (existing.stamp == stamp)
            n = std::max(n, existing.number + 1);
    }
    const auto named = [&base](int number) {
        return (number == 0 ? base : base + u'-' + QString::number(number)) + QStringLiteral(".xml");
    };
    QString copy = named(n);
    while (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
        copy = named(++n);
    SafeSave::writeFile(copy, bytes);
    removeOldCopies(dir, stem, kind, copy);
    return copy;
}

// "Cannot load <path>: <why>", without naming the file twice.
QString cannotLoad(const QString& path, const QString& why) {
    return QStringLiteral("Cannot load ") + (why.startsWith(path) ? why : path + QStringLiteral(": ") + why);
}

} // namespace

std::atomic<bool> StoredFile::_toldOfKeptCopy{false};

void StoredFile::resetForTests() { _toldOfKeptCopy = false; }

StoredFile::KeptCopy StoredFile::keepUnreadableCopy(const QByteArray& bytes, const QString& path, const QString& dir,
                                                    const QString& stem) {
    // A file that fails at every start would otherwise leave one more identical copy each time.
    const QString kept = keptAlready(bytes, dir, stem);
    if (!kept.isEmpty()) {
        ExceptionHandler::log(QStringLiteral("The unreadable file ") + path + QStringLiteral(" is already kept as ") + kept);
        return {kept, {}};
    }
    try {
        const QString copy = writeKeptCopy(bytes, dir, stem, UNREADABLE);
        ExceptionHandler::log(QStringLiteral("Kept a copy of the unreadable file %1 as %2").arg(path, copy));
        return {copy, {}};
    } catch (const IoFailure& failure) {
        const QString why = failure.message().value_or(QStringLiteral("null"));
        ExceptionHandler::log(QStringLiteral("Could not keep a copy of the unreadable file %1: %2").arg(path, why));
        return {{}, why};
    }
}

QString StoredFile::keepReplacedCopy(const QByteArray& bytes, const QString& path, const QString& dir,
                                     const QString& stem, const QString& savedInItsPlace,
                                     std::optional<ReplacedFileFailure>& toTell) {
    // A file that failed to load was kept when it failed.
    const QString kept = keptAlready(bytes, dir, stem);
    if (!kept.isEmpty())
        return kept;
    const QString copy = writeKeptCopy(bytes, dir, stem, REPLACED);
    const QString text = QStringLiteral("Kept a copy of ") + path +
                         QStringLiteral(", which the program had neither read nor written, as ") + copy;
    ExceptionHandler::log(text);
    // Told once a run: a tool that keeps rewriting the file would otherwise bring a box with
    // every autosave.
    if (!_toldOfKeptCopy.exchange(true))
        toTell = ReplacedFileFailure(text + QStringLiteral(". ") + savedInItsPlace);
    return copy;
}

StoredFile::Source StoredFile::load(const Names& names, const std::function<void(const QByteArray&)>& parse,
                                    KnownDocument& mainDocument, FileOps& ops) {
    mainDocument.forget();
    // Only this copy of the program runs now (it holds the lock), so no save is under way.
    removeLeftovers(names.main);
    removeLeftovers(names.backup);
    removeKeptCopyLeftovers(names.keepDirectory, names.keptStem);

    // The main file's failure: type name and text for the error box, and whether it is shown.
    std::optional<std::pair<QString, QString>> failedMain;
    bool tellUser = false;
    bool keptCopy = false;
    // A link another account left at the name is refused even when it leads nowhere.
    if (isMissing(names.main) && !ops.isForeign(names.main)) {
        // A missing main file is a first start, unless a backup says otherwise: then the file
        // went away (deleted, a dangling link, a data folder not mounted) and the next two
        // saves would put the defaults over the backup too.
        if (isMissing(names.backup))
            return Source::Missing;
        ExceptionHandler::log(names.failureLogPrefix + FileOps::errnoMessage(names.main, ENOENT));
    } else {
        std::optional<QByteArray> bytes;
        try {
            bytes = ops.readStoredFile(names.main);
            parse(*bytes);
            mainDocument.remember(*bytes);
            return Source::Main;
        } catch (const std::exception& failure) {
            const auto [type, message] = ExceptionHandler::describe(failure);
            ExceptionHandler::log(names.failureLogPrefix + message.value_or(QStringLiteral("null")));
            failedMain = {type, cannotLoad(names.main, message.value_or(QStringLiteral("null")))};
            // The failed file may be newer than its backup, and the next save replaces it: it
            // is kept aside, never in the backup, which may hold the last good copy.
            if (bytes) {
                const KeptCopy kept = keepUnreadableCopy(*bytes, names.main, names.keepDirectory, names.keptStem);
                failedMain->second += kept.path.isEmpty()
                                          ? QStringLiteral(". No copy of it could be kept: ") + kept.problem
                                          : QStringLiteral(". A copy of it is kept as ") + kept.path;
                // Its bytes sit in a copy the user must be told of, also when the backup is used.
                tellUser = true;
                keptCopy = !kept.path.isEmpty();
            }
        }
    }
    // Told once the backup's fate is known: a backup that fails too ends the start with its
    // own report.
    const auto tellFailedMain = [&] {
        if (!failedMain || !tellUser)
            return;
        if (keptCopy)
            _toldOfKeptCopy = true;
        ExceptionHandler::handle(failedMain->first, failedMain->second);
    };
    if (isMissing(names.backup)) {
        // Nothing else to show: the user must learn why the list (or the settings) start empty.
        tellUser = true;
        tellFailedMain();
        return Source::BackupMissing;
    }
    QByteArray bytes;
    try {
        bytes = ops.readStoredFile(names.backup);
    } catch (const IoFailure& failure) {
        tellFailedMain();
        ExceptionHandler::handle(failure);
        return Source::BackupUnreadable;
    }
    try {
        parse(bytes);
    } catch (...) {
        // The start ends over the backup's failure; the user still learns where the failed
        // main file's copy is.
        tellFailedMain();
        throw;
    }
    tellFailedMain();
    return Source::Backup;
}
