#pragma once
// Icons for commands, menus and the item title bar, from the embedded pictures.
#include "FixedSizeIcon.h"

#include <QString>

class IconFactory {
public:
    static IconFactory& getInstance();

    // A new 16 x 16 icon for an embedded picture such as "/resources/add.png" (read afresh on
    // every call; nothing is cached). A path that names no picture gives a null icon.
    FixedSizeIcon getIcon(const QString& path) const;

private:
    IconFactory() = default;
};
