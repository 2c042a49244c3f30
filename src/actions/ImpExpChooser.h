#pragma once
// The file chooser of the import and export commands: the formats' types in their order (the
// first one selected, no all-files type), the command's title and approve text; the format is
// that of the type selected when the user approves, whatever the name's extension.
#include "FileChooser.h"

#include <QString>
#include <optional>

class CommandHost;
class ImpExp;
class ImpExpFactory;

class ImpExpChooser {
public:
    struct Chosen {
        QString path;
        ImpExp* impexp;
    };

    static std::optional<Chosen> choose(CommandHost& host, FileChooser& chooser, const ImpExpFactory& factory,
                                        const QString& titleKey, const QString& approveKey, FileChooser::Mode mode);
};
