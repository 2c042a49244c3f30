/*
 * Mirrors a QAction on a push button: sync copies its look now and on every changed signal, and a
 * click triggers the action.
 */
#include "ActionPushButton.h"

#include <QAction>

ActionPushButton::ActionPushButton(QAction* action, QWidget* parent) : QPushButton(parent), _action(action) {
    setAutoDefault(false);
    sync();
    connect(action, &QAction::changed, this, &ActionPushButton::sync);
    connect(this, &QPushButton::clicked, action, [action] { action->trigger(); });
}

void ActionPushButton::sync() {
    // The QPointer goes null once the action is destroyed; the button then keeps its last state.
    if (!_action)
        return;
    setText(_action->text());
    setIcon(_action->icon());
    setToolTip(_action->toolTip());
    setEnabled(_action->isEnabled());
}
