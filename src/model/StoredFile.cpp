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
#include <optional>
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

// The newest kept copy of the kind by the time and the number in its name, or an empty string.
QString newestKeptCopy(const QString& dir, const QString& stem, const QString& kind) {
    const QRegularExpression pattern = keptCopyPattern(stem, kind, QString());
    QString newest;
    std::pair<QString, int> newestKey;
    const QStringList names =
        QDir(dir).entryList({stem + u'-' + kind + QStringLiteral("-*.xml")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const std::pair<QString, int> key{m.captured(1), m.captured(2).isEmpty() ? 0 : m.captured(2).toInt()};
        if (newest.isEmpty() || key > newestKey) {
            newest = dir + u'/' + name;
            newestKey = key;
        }
    }
    return newest;
}

void removeQuietly(const QString& path) {
    if (isRegularFile(path))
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

// The newest kept copy of the stem, of either kind, when it holds these bytes.
QString keptAlready(const QByteArray& bytes, const QString& dir, const QString& stem) {
    for (const QString& kind : {UNREADABLE, REPLACED}) {
        const QString newest = newestKeptCopy(dir, stem, kind);
        if (newest.isEmpty())
            continue;
        try {
            if (StoredFile::readAll(newest) == bytes)
                return newest;
        } catch (const IoFailure&) {
            // Unreadable itself: it holds nothing worth relying on.
        }
    }
    return {};
}

// Writes <dir>/<stem>-<kind>-<yyyyMMdd-HHmmss>[-n].xml (mode 0600); throws IoFailure.
QString writeKeptCopy(const QByteArray& bytes, const QString& dir, const QString& stem, const QString& kind) {
    const QString base = dir + u'/' + stem + u'-' + kind + u'-' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = base + QStringLiteral(".xml");
    for (int n = 1; QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++n)
        copy = base + u'-' + QString::number(n) + QStringLiteral(".xml");
    SafeSave::writeFile(copy, bytes);
    return copy;
}

} // namespace

QString StoredFile::keepUnreadableCopy(const QByteArray& bytes, const QString& path, const QString& dir,
                                       const QString& stem) {
    // A file that fails at every start would otherwise leave one more identical copy each time.
    const QString kept = keptAlready(bytes, dir, stem);
    if (!kept.isEmpty()) {
        ExceptionHandler::log(QStringLiteral("The unreadable file ") + path + QStringLiteral(" is already kept as ") + kept);
        return kept;
    }
    QString copy;
    try {
        copy = writeKeptCopy(bytes, dir, stem, UNREADABLE);
    } catch (const IoFailure& failure) {
        ExceptionHandler::log(QStringLiteral("Could not keep a copy of the unreadable file ") + path + QStringLiteral(": ") +
                              failure.message().value_or(QStringLiteral("null")));
        return {};
    }
    ExceptionHandler::log(QStringLiteral("Kept a copy of the unreadable file ") + path + QStringLiteral(" as ") + copy);
    return copy;
}

QString StoredFile::keepReplacedCopy(const QByteArray& bytes, const QString& path, const QString& dir,
                                     const QString& stem) {
    // A file that failed to load was kept when it failed.
    const QString kept = keptAlready(bytes, dir, stem);
    if (!kept.isEmpty())
        return kept;
    const QString copy = writeKeptCopy(bytes, dir, stem, REPLACED);
    ExceptionHandler::log(QStringLiteral("Kept a copy of ") + path +
                          QStringLiteral(", which the program had neither read nor written, as ") + copy);
    return copy;
}

StoredFile::Source StoredFile::load(const Names& names, const std::function<void(const QByteArray&)>& parse,
                                    KnownDocument& mainDocument, FileOps& ops) {
    mainDocument.forget();
    // Only this copy of the program runs now (it holds the lock), so no save is under way.
    removeLeftovers(names.main);
    removeLeftovers(names.backup);
    removeKeptCopyLeftovers(names.keepDirectory, names.keptStem);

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
            const auto message = ExceptionHandler::describe(failure).second;
            ExceptionHandler::log(names.failureLogPrefix + message.value_or(QStringLiteral("null")));
            // The failed file may be newer than its backup, and the next save replaces it: it
            // is kept aside, never in the backup, which may hold the last good copy.
            if (bytes)
                keepUnreadableCopy(*bytes, names.main, names.keepDirectory, names.keptStem);
        }
    }
    if (isMissing(names.backup))
        return Source::BackupMissing;
    QByteArray bytes;
    try {
        bytes = ops.readStoredFile(names.backup);
    } catch (const IoFailure& failure) {
        ExceptionHandler::handle(failure);
        return Source::BackupUnreadable;
    }
    parse(bytes);
    return Source::Backup;
}
