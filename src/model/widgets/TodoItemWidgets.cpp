#include "TodoItemWidgets.h"

#include "BlindPopupMenuMouseListener.h"
#include "FontCheck.h"
#include "HtmlTitleButton.h"
#include "ItemBody.h"
#include "TodoTrellinDeployAction.h"
#include "actions/CommandHost.h"
#include "model/AbstractTimePeriodModel.h"
#include "model/TodoItem.h"

TodoItemWidgets::TodoItemWidgets(TodoItem& item, CommandHost& host, PrintActionFactory printAction)
    : _item(item), _host(host), _completedWhenMade(item.isComplete()) {
    _plinth = new HtmlTitleButton();
    (new TodoTrellinDeployAction(&item, _plinth))->connectTo(_plinth);
    FontCheck::checkFont(_plinth);
    _blindPopupMenu = new BlindPopupMenuMouseListener(_plinth, item.weak_from_this(), host, _completedWhenMade,
                                                      std::move(printAction));
    updatePlinthTitle();
}

TodoItemWidgets::~TodoItemWidgets() {
    // The item may go on any thread; its widgets go on theirs.
    if (_plinth)
        _plinth->deleteLater();
    if (_blind)
        _blind->deleteLater();
}

HtmlTitleButton* TodoItemWidgets::titleButton() const { return _plinth; }

ItemBody* TodoItemWidgets::body() const {
    // Made when first asked for: most items are never unfolded, and the list asks for a
    // folded item's body only once it exists (hasBlind).
    if (!_blind)
        _blind = new ItemBody(_item.weak_from_this(), _host, _completedWhenMade);
    return _blind;
}

BlindPopupMenuMouseListener* TodoItemWidgets::titlePopup() const { return _blindPopupMenu; }

QWidget* TodoItemWidgets::plinth() { return _plinth; }

QWidget* TodoItemWidgets::blind() { return body(); }

bool TodoItemWidgets::hasBlind() const { return _blind; }

void TodoItemWidgets::ensureBody() { body()->ensureBuilt(); }

bool TodoItemWidgets::hasBody() const { return _blind && _blind->isBuilt(); }

void TodoItemWidgets::prepareToUnfold(TodoItem& item) {
    if (auto* widgets = dynamic_cast<TodoItemWidgets*>(item.getView()))
        widgets->ensureBody();
}

void TodoItemWidgets::refreshAlarmStatus() {
    // A fired item shows its strip (and the list unfolds it): its body is needed now.
    if (_item.isAlarmTriggered())
        ensureBody();
    if (_blind)
        _blind->showAlarmState(_item);
    updatePlinthTitle();
}

void TodoItemWidgets::updatePlinthTitle() {
    if (!_plinth)
        return;
    const bool fired = _item.isAlarmTriggered();
    const bool completed = _item.isComplete();
    const bool alarmSet = _item.getAlarm() != 0 && !completed && !fired;
    // Loading refreshes every item's title once more with nothing changed.
    TitleState state{_item.getSummary(), fired, completed, alarmSet};
    if (_titleState == state)
        return;
    _plinth->setHtml(_item.getPlinthTitle(fired));
    _plinth->setClockIcons(alarmSet, fired);
    _titleState = std::move(state);
}

std::optional<int> TodoItemWidgets::selectedSnoozeDelay() const {
    if (hasBody())
        return _blind->selectedSnoozeDelay();
    // No strip yet: what its list would start with.
    const SnoozeDelayModel model(_host.getNls(), _item.getSnoozeDelay());
    const int index = model.selectedIndex();
    return index >= 0 ? std::optional<int>(model.getElementAt(index).getSeconds()) : std::nullopt;
}

void TodoItemWidgets::focusEditor() { body()->focusEditor(); }
