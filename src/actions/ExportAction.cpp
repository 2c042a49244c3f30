/*
 * Exports the list to a file. The shared import/export chooser gives a path and a format, and the
 * format's extension is appended when it is missing. An existing target needs the user's consent,
 * and the written count is reported in an information box.
 */
#include "ExportAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "ImpExpChooser.h"
#include "app/Prompts.h"
#include "impexp/ImpExp.h"
#include "utils/core/Nls.h"

#include <QFileInfo>

ExportAction::ExportAction(CommandHost& host, const ImpExpFactory& formats, FileChooser& chooser, QObject* parent)
    : VeskalAction(parent), _host(host), _formats(formats), _chooser(chooser) {
    Helper::setBasicActionValues(*this, QStringLiteral("export"), host.getNls());
}

QString ExportAction::finalExportPath(const QString& path, const QString& extension) {
    // Only the path is lower-cased for the test, so the extension is matched as given; e.g.
    // "list.TXT" with ".txt" stays as typed, "list" becomes "list.txt".
    return path.toLower().endsWith(extension) ? path : path + extension;
}

void ExportAction::actionPerformed() {
    const auto chosen = ImpExpChooser::choose(_host, _chooser, _formats, QStringLiteral("export-dialog-title"),
                                              QStringLiteral("export-dialog-ok"), FileChooser::Mode::Save);
    // No path, or no valid format, was chosen: nothing is written.
    if (!chosen)
        return;
    const Nls& nls = _host.getNls();
    // The question is about the file that will really be written.
    const QString file = finalExportPath(chosen->path, chosen->impexp->getFileExtension());
    // The check uses the final path, so typing "list" while "list.txt" exists still asks before
    // overwriting.
    if (QFileInfo::exists(file) &&
        !_host.prompts().confirm(_host.mainWindow(), nls.get(QStringLiteral("export-dialog-overwrite-title")),
                                 nls.get(QStringLiteral("export-dialog-overwrite-text"))))
        return;
    const int written = chosen->impexp->doExport(file);
    // -1 marks a failed export, which has already reported itself, so no count box follows.
    if (written == -1)
        return;
    // The count goes in as a format argument of the "export-done" text.
    _host.prompts().message(_host.mainWindow(), nls.get(QStringLiteral("export-dialog-title")),
                            nls.format(QStringLiteral("export-done"), {written}), Prompts::Kind::Information);
}
