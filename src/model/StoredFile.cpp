#include "StoredFile.h"

#include "ExceptionHandler.h"
#include "utils/core/Failure.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

QByteArray StoredFile::readAll(const QString& path) {
    if (QFileInfo(path).isDir())
        throw IoFailure(path + QStringLiteral(" (Is a directory)"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoFailure(path + QStringLiteral(" (") + file.errorString() + u')');
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IoFailure(path + QStringLiteral(" (") + file.errorString() + u')');
    return bytes;
}

QString StoredFile::keepUnreadableCopy(const QString& path, const QString& dir, const QString& stem) {
    if (!QFileInfo(path).isFile())
        return {};
    const QString base = dir + u'/' + stem + QStringLiteral("-unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = base + QStringLiteral(".xml");
    for (int n = 1; QFileInfo::exists(copy); ++n)
        copy = base + u'-' + QString::number(n) + QStringLiteral(".xml");
    if (!QFile::copy(path, copy)) {
        ExceptionHandler::log(QStringLiteral("Could not keep a copy of the unreadable file ") + path);
        return {};
    }
    ExceptionHandler::log(QStringLiteral("Kept a copy of the unreadable file ") + path + QStringLiteral(" as ") + copy);
    return copy;
}

StoredFile::Source StoredFile::load(const Names& names, const std::function<void(const QByteArray&)>& parse) {
    if (!QFileInfo::exists(names.main))
        return Source::Missing;
    try {
        parse(readAll(names.main));
        return Source::Main;
    } catch (const std::exception& failure) {
        const auto message = ExceptionHandler::describe(failure).second;
        ExceptionHandler::log(names.failureLogPrefix + message.value_or(QStringLiteral("null")));
        // The failed file may be newer than its backup, and the next save would rotate it away.
        keepUnreadableCopy(names.main, names.keepDirectory, names.unreadableStem);
    }
    if (!QFileInfo::exists(names.backup))
        return Source::BackupMissing;
    QByteArray bytes;
    try {
        bytes = readAll(names.backup);
    } catch (const IoFailure& failure) {
        ExceptionHandler::handle(failure);
        return Source::BackupUnreadable;
    }
    parse(bytes);
    return Source::Backup;
}
