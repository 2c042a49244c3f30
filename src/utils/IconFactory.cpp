#include "IconFactory.h"

#include <QImageReader>

IconFactory& IconFactory::getInstance() {
    static IconFactory instance;
    return instance;
}

FixedSizeIcon IconFactory::getIcon(const QString& path) const {
    // Resource paths are written as absolute paths ("/resources/x"); Qt keeps them under ":".
    QImageReader reader(path.startsWith(u':') ? path : u':' + path);
    return FixedSizeIcon(QPixmap::fromImage(reader.read()));
}
