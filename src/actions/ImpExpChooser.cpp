/*
 * Builds a file chooser request from the factory's file types and shows it over the main window.
 * The chosen type index is then mapped back to that type's import/export instance.
 */
#include "ImpExpChooser.h"

#include "CommandHost.h"
#include "impexp/ImpExpFactory.h"
#include "utils/core/Nls.h"

#include <QFileInfo>

std::optional<ImpExpChooser::Chosen> ImpExpChooser::choose(CommandHost& host, FileChooser& chooser,
                                                           const ImpExpFactory& factory, const QString& titleKey,
                                                           const QString& approveKey, FileChooser::Mode mode) {
    const std::vector<ImpExpFileType> types = factory.getFileTypes();
    FileChooser::Request request;
    request.title = host.getNls().get(titleKey);
    request.approveText = host.getNls().get(approveKey);
    request.mode = mode;
    for (const ImpExpFileType& type : types)
        request.types.push_back({type.getDescription(), [type](const QFileInfo& f) { return type.accept(f); }});
    const auto choice = chooser.choose(host.mainWindow(), request);
    // A cancelled chooser, or an index outside the offered types, gives no result.
    if (!choice || choice->type < 0 || std::size_t(choice->type) >= types.size())
        return std::nullopt;
    return Chosen{choice->path, &types[std::size_t(choice->type)].getImpExpInstance()};
}
