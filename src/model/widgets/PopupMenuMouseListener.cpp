/*
 * Filters the target's mouse events. Every right-button press, release and double click is
 * consumed, so the target never sees it. Only the release opens the menu that prepareMenu gives,
 * at the pointer, and only while the target is visible.
 */
#include "PopupMenuMouseListener.h"

#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

PopupMenuMouseListener::PopupMenuMouseListener(QWidget* target) : QObject(target), _target(target) {
    target->installEventFilter(this);
}

bool PopupMenuMouseListener::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _target)
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease
        && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton)
        return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        QMenu* menu = prepareMenu();
        // Not on the screen: no menu.
        if (menu && _target->isVisible())
            menu->popup(mouse->globalPosition().toPoint());
    }
    return true;
}
