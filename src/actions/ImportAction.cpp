/*
 * Imports a file: the shared chooser supplies a path and a format, the format reads the file, and
 * the number of records read is reported in an information box.
 */
#include "ImportAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "ImpExpChooser.h"
#include "app/Prompts.h"
#include "impexp/ImpExp.h"
#include "utils/core/Nls.h"

ImportAction::ImportAction(CommandHost& host, const ImpExpFactory& formats, FileChooser& chooser, QObject* parent)
    : VeskalAction(parent), _host(host), _formats(formats), _chooser(chooser) {
    Helper::setBasicActionValues(*this, QStringLiteral("import"), host.getNls());
}

void ImportAction::actionPerformed() {
    const auto chosen = ImpExpChooser::choose(_host, _chooser, _formats, QStringLiteral("import-dialog-title"),
                                              QStringLiteral("import-dialog-ok"), FileChooser::Mode::Open);
    if (!chosen)
        return;
    const int read = chosen->impexp->doImport(chosen->path);
    // -1 means the import failed and has already reported itself, so no count is shown.
    if (read == -1)
        return;
    const Nls& nls = _host.getNls();
    // The count goes in as a format argument of the "import-done" text.
    _host.prompts().message(_host.mainWindow(), nls.get(QStringLiteral("import-dialog-title")),
                            nls.format(QStringLiteral("import-done"), {read}), Prompts::Kind::Information);
}
