/*
 * Implements the plinth button's action: a click runs actionPerformed under a guard, which climbs
 * from the given child widget, or else from the click's source, up to the enclosing list and folds
 * the item the other way from how the list reports it.
 */
#include "jtrellin/TrellinDeployAction.h"

#include "jtrellin/JTrellin.h"
#include "jtrellin/helpers/HandlerGuard.h"

#include <QAbstractButton>

TrellinDeployAction::TrellinDeployAction(TrellinItem* item, QWidget* trellinChild, QObject* parent)
    : QObject(parent), _trellinChildComponent(trellinChild), _item(item) {}

void TrellinDeployAction::connectTo(QAbstractButton* button) {
    QPointer<QAbstractButton> source(button);
    // A failure stops here: it must not unwind through the button's click handling.
    connect(button, &QAbstractButton::clicked, this, [this, source] {
        HandlerGuard::run("TrellinDeployAction: folding failed", [this, source] { actionPerformed(source); });
    });
}

void TrellinDeployAction::actionPerformed(QObject* source) {
    // The given child wins; otherwise the search starts at the source, and a source that is no
    // widget gives null and so no list.
    QWidget* c = _trellinChildComponent ? _trellinChildComponent.data() : qobject_cast<QWidget*>(source);
    JTrellin* list = nullptr;
    for (QWidget* w = c; w && !list; w = w->parentWidget())
        list = qobject_cast<JTrellin*>(w);
    if (auto* button = qobject_cast<QAbstractButton*>(source))
        button->setDown(false);
    // Outside a list there is nothing to fold.
    if (!list)
        return;
    if (list->isExpanded(_item))
        list->collapse(_item);
    else
        list->expand(_item);
}
