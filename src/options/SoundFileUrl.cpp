/*
 * Converts between local paths and the stored "file:" text: fromFile builds the text by hand, and
 * fileText and localPath parse it leniently with QUrl.
 */
#include "SoundFileUrl.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString SoundFileUrl::fromFile(const QString& path) {
    QString absolute = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    // '%' goes first, so the escapes added next are not escaped again: "a%?.wav" becomes
    // "a%25%3F.wav".
    absolute.replace(u'%', QStringLiteral("%25"));
    absolute.replace(u'?', QStringLiteral("%3F"));
    absolute.replace(u'#', QStringLiteral("%23"));
    if (!absolute.startsWith(u'/'))
        absolute.prepend(u'/'); // a drive letter: "file:/C:/..."
    return QStringLiteral("file:") + absolute;
}

QString SoundFileUrl::fileText(const QString& url) {
    const QUrl parsed(url, QUrl::TolerantMode);
    QString text = parsed.path(QUrl::FullyDecoded);
    // Adds back a query, so an unescaped '?' still shows in the name.
    if (parsed.hasQuery())
        text += u'?' + parsed.query(QUrl::FullyDecoded);
    return text;
}

QString SoundFileUrl::localPath(const QString& url) {
    const QUrl parsed(url, QUrl::TolerantMode);
    if (parsed.isLocalFile())
        return parsed.toLocalFile();
    return parsed.path(QUrl::FullyDecoded);
}
