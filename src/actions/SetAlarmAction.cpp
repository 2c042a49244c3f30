/*
 * Sets an item's alarm with the host's date and time picker, aligned to the given widget. A chosen
 * time earlier than the host's present time clears the alarm and shows a warning over the main
 * window.
 */
#include "SetAlarmAction.h"

#include "CommandHost.h"
#include "app/Prompts.h"
#include "jcalvex/DateTimeChooser.h"
#include "jcalvex/JCalvexPicker.h"
#include "model/TodoItem.h"
#include "utils/core/Nls.h"

SetAlarmAction::SetAlarmAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QWidget* pickerParent,
                               QObject* parent)
    : ItemAction(item, host, parent), _pickerParent(pickerParent) {
    setIconAndTexts(QStringLiteral("/resources/clock.png"), QStringLiteral("setalarm"));
}

void SetAlarmAction::perform(const std::shared_ptr<TodoItem>& item) {
    const qint64 alarm = item->getAlarm();
    // An alarm of 0 means none, so the picker then opens at the present time instead.
    const qint64 initial = alarm != 0 ? alarm : _host.currentTime();
    const std::optional<qint64> chosen =
        _host.picker().showSingleSelectionWithTime(_pickerParent, initial, JCalvexPicker::ALIGN_BOTTOM_LEFT_TARGET);
    // Closing the picker without a choice changes nothing.
    if (!chosen)
        return;
    // Compared with the time the picker closed, not the time it opened.
    if (*chosen < _host.currentTime()) {
        // The item is cleared first, so a past choice never stays stored, even briefly while the
        // warning is shown.
        item->setAlarm(0);
        const Nls& nls = _host.getNls();
        _host.prompts().message(_host.mainWindow(), nls.get(QStringLiteral("setalarm-tooltip")),
                                nls.get(QStringLiteral("setalarm-timeinpast-warning")), Prompts::Kind::Warning);
        return;
    }
    item->setAlarm(*chosen);
}
