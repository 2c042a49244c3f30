/*
 * Accepts folders, so the sound chooser can browse, and files whose names end in ".wav" in any
 * letter case.
 */
#include "WavFileType.h"

#include "utils/core/Nls.h"

#include <QFileInfo>

bool WavFileType::accept(const QFileInfo& file) {
    return file.isDir() || file.fileName().toLower().endsWith(QStringLiteral(".wav"));
}

bool WavFileType::accept(const QString& path) { return accept(QFileInfo(path)); }

QString WavFileType::getDescription(const Nls& nls) { return nls.get(QStringLiteral("wav-sound-filetype")); }
