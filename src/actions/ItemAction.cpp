#include "ItemAction.h"

#include "CommandHost.h"
#include "Helper.h"
#include "utils/IconFactory.h"

ItemAction::ItemAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QObject* parent)
    : VeskalAction(parent), _item(item), _host(host) {}

void ItemAction::setIconAndTexts(const QString& iconPath, const QString& prefix) {
    if (!iconPath.isEmpty())
        setIcon(IconFactory::getInstance().getIcon(iconPath).toIcon());
    Helper::setBasicActionValues(*this, prefix, _host.getNls());
}
