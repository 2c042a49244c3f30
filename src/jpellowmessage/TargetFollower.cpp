/*
 * Follows a widget for a pop-up: filters events on the widget and each ancestor up to its window,
 * calling moved on a move or resize and detached on a non-spontaneous show or hide, a reparenting
 * or the widget's destruction. stop removes the filters and the destroyed connection, and _stopped
 * silences any callback after it.
 */
#include "TargetFollower.h"

#include <QEvent>

TargetFollower::TargetFollower(QWidget* target, std::function<void()> moved, std::function<void()> detached,
                               QObject* parent)
    : QObject(parent), _moved(std::move(moved)), _detached(std::move(detached)) {
    // The window itself is watched too; the loop climbs no higher.
    for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        _watched.emplace_back(w);
        w->installEventFilter(this);
    }
    _destroyedConnection = connect(target, &QObject::destroyed, this, [this] {
        if (!_stopped)
            _detached();
    });
}

TargetFollower::~TargetFollower() { stop(); }

void TargetFollower::stop() {
    if (_stopped)
        return;
    _stopped = true;
    disconnect(_destroyedConnection);
    for (const QPointer<QWidget>& w : _watched) {
        if (w)
            w->removeEventFilter(this);
    }
    _watched.clear();
}

bool TargetFollower::eventFilter(QObject* watched, QEvent* event) {
    if (_stopped)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        _moved();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        // Minimising and restoring the window are not changes of the hierarchy.
        if (!event->spontaneous())
            _detached();
        break;
    case QEvent::ParentChange:
        _detached();
        break;
    default:
        break;
    }
    // The event is never consumed, so the watched widgets still receive it.
    return QObject::eventFilter(watched, event);
}
