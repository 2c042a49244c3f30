#include "ImpExpFileType.h"

#include "ImpExp.h"

#include <QFileInfo>

QString ImpExpFileType::getDescription() const { return _impexp->getDescription(); }

bool ImpExpFileType::accept(const QFileInfo& file) const {
    if (file.isDir())
        return true;
    // QString::toLower follows no locale: "FILE.ICS" ends with ".ics" in Turkish too.
    return file.fileName().toLower().endsWith(_impexp->getFileExtension());
}
