/*
 * Turns presses on drag handles into drags of the list's items and handles both ends of such a
 * drag. The event filter watches each handle and, past the drag distance, calls
 * dragGestureRecognized, which hides every item component, records their heights, takes still
 * images of those in view and runs the drag through the executor. While the drag runs, dragOver
 * drives autoscroll and sourceDragOver, which place the dragged image and the drop cue that the
 * list draws through paintDragBackgrounds and paintDragOverlay. drop turns the image's place into
 * a target index and fires the item-moved notification; dragDropEnd then shows the components
 * again and returns the focus.
 */
#include "jtrellin/helpers/TrellinDndListener.h"

#include "jtrellin/JTrellin.h"
#include "jtrellin/TrellinConstants.h"
#include "jtrellin/helpers/ComponentModelMappings.h"
#include "jtrellin/helpers/HandlerGuard.h"
#include "jtrellin/helpers/TrellinItemComponent.h"
#include "jtrellin/helpers/TrellinItemTransferable.h"
#include "jtrellin/model/TrellinItem.h"
#include "jtrellin/model/TrellinModel.h"
#include "utils/core/Failure.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QtDebug>

namespace {

// Unlike ScrollUtil's look-up, this takes the nearest scroll area at any depth above the widget.
QAbstractScrollArea* enclosingScrollArea(QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            return area;
    }
    return nullptr;
}

// Only a move is accepted; a drag that does not allow moving is ignored.
void acceptMove(QDragMoveEvent* e) {
    if (e->possibleActions() & Qt::MoveAction) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else {
        e->ignore();
    }
}

} // namespace

TrellinDndListener::TrellinDndListener(JTrellin* trellin, ComponentModelMappings* mappings)
    : _trellin(trellin), _mappings(mappings),
      _dragExecutor([](QDrag* drag) { return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction); }) {
    _autoscrollTimer.setInterval(TrellinConstants::AUTOSCROLL_REPEAT_INTERVAL);
    connect(&_autoscrollTimer, &QTimer::timeout, this, &TrellinDndListener::repeatAutoscroll);
}

bool TrellinDndListener::eventFilter(QObject* watched, QEvent* e) {
    // Events of objects that are not widgets pass through untouched.
    auto* handle = qobject_cast<QWidget*>(watched);
    if (!handle)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            // Each left press starts a fresh gesture search on this handle; returning false lets
            // the handle still see the press.
            _pressHandle = handle;
            _pressPos = me->position().toPoint();
            _gestureRecognized = false;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (_pressHandle != handle || !(me->buttons() & Qt::LeftButton))
            return false;
        // Once the gesture is taken, the remaining moves of the press are consumed so the handle
        // does not react to them.
        if (_gestureRecognized)
            return true;
        // Below the drag distance the move still belongs to a plain press: with a distance of 10,
        // a move of 4 right and 5 down (Manhattan length 9) reaches the handle normally.
        if ((me->position().toPoint() - _pressPos).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Set before the drag starts, so even a failing drag leaves the rest of the press
        // swallowed.
        _gestureRecognized = true;
        // The drag ends cleanly on a failure; it must not unwind through Qt's event delivery.
        HandlerGuard::run("TrellinDndListener: the drag failed",
                          [this, handle] { dragGestureRecognized(handle, _pressPos); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (_pressHandle != handle || me->button() != Qt::LeftButton)
            return false;
        // The release of a press that became a drag is swallowed so a button does not click;
        // setDown(false) undoes the pressed state the button kept from the press.
        const bool swallow = _gestureRecognized;
        _pressHandle = nullptr;
        _gestureRecognized = false;
        if (swallow) {
            if (auto* button = qobject_cast<QAbstractButton*>(handle))
                button->setDown(false);
        }
        return swallow;
    }
    default:
        return false;
    }
}

void TrellinDndListener::dragGestureRecognized(QWidget* handle, const QPoint& origin) {
    // Whatever follows, this press is no click of the button.
    if (auto* button = qobject_cast<QAbstractButton*>(handle))
        button->setDown(false);
    // No drag starts while a fold holds a block, while the list has drag arranging off, or while a
    // drag is already running.
    if (_dragBlocks != 0 || !_trellin->getTrellinDragArrangeEnabled() || _dragging)
        return;
    TrellinItemComponent* ic = nullptr;
    // The nearest item-component ancestor, the handle itself included, is the item dragged.
    for (QWidget* w = handle; w && !ic; w = w->parentWidget())
        ic = qobject_cast<TrellinItemComponent*>(w);
    // A handle outside this list's items (say, one moved to another list) drags nothing here.
    if (!ic || ic->parentWidget() != _trellin)
        return;

    _prevFocusedComponent = QApplication::focusWidget();
    _dragImage = ic->getDragImage();
    _bounds.reset();
    _cueBounds.reset();
    // The press point in handle coordinates; its y is subtracted from the pointer's y to place the
    // dragged image's top and to pick the drop index.
    _dragMouseOffset = origin;
    TrellinModel* model = _trellin->getModel();
    const int count = model->getTrellinItemCount();
    std::vector<TrellinItemComponent*> components;
    components.reserve(static_cast<std::size_t>(count));
    // getTrellinItemComponent makes a component for any item that has none yet, so there is one
    // per item in model order.
    for (int i = 0; i < count; ++i)
        components.push_back(_mappings->getTrellinItemComponent(model->getTrellinItem(i)));

    // The drag runs its own event loop, which may see the list go.
    QPointer<TrellinDndListener> self(this);
    // A child of the list, not of the handle: the handle's item may be deleted during the drag.
    QPointer<QDrag> drag;
    try {
        // All hidden before any image is taken: rendering a widget walks the shown widgets of
        // its window, so images taken while the others still show would cost n squared.
        for (TrellinItemComponent* c : components)
            c->hide();
        std::vector<DragBackground> backgrounds;
        backgrounds.reserve(static_cast<std::size_t>(count));
        // Heights are recorded now; images stay null and untaken until extendDragBackgrounds finds
        // their slot in view.
        for (TrellinItemComponent* c : components)
            backgrounds.push_back({c, c->height(), QImage(), false});
        _dragBackgrounds = std::move(backgrounds);
        // For items 40 high and a visible rect from 100 to 299, the items starting at 80 through
        // 280 are rendered now, the rest later.
        extendDragBackgrounds();
        _dragging = true;
        _trellin->update();

        drag = new QDrag(_trellin);
        drag->setMimeData(new TrellinItemTransferable(ic->getItem()));
        // The list draws the dragged image itself; the platform is to draw none.
        QPixmap nothing(1, 1);
        nothing.fill(Qt::transparent);
        drag->setPixmap(nothing);
        // With the default executor this blocks in QDrag::exec until the drag ends; this list's
        // drag events arrive meanwhile.
        _dragExecutor(drag);
    } catch (...) {
        if (drag)
            drag->deleteLater();
        // self is null when the listener was deleted during the drag; then no member may be
        // touched.
        if (self)
            dragDropEnd();
        throw;
    }
    // Qt may have asked for its deletion already; a second request is dropped.
    if (drag)
        drag->deleteLater();
    // Also when the platform refused the drag at once.
    if (self)
        dragDropEnd();
}

void TrellinDndListener::paintDragBackgrounds(QPainter& g) const {
    if (!_dragBackgrounds)
        return;
    int y = 0;
    // Slots stack by the heights recorded at drag start; an untaken image leaves its slot empty
    // but still advances y.
    for (const DragBackground& background : *_dragBackgrounds) {
        if (!background.image.isNull())
            g.drawImage(0, y, background.image);
        y += background.height;
    }
}

void TrellinDndListener::extendDragBackgrounds() {
    if (!_dragBackgrounds)
        return;
    const QRect view = _trellin->visibleRect();
    int y = 0;
    // Each image is taken at most once and the walk stops at the first slot below the view, so the
    // cost follows what shows rather than the list's length.
    for (DragBackground& background : *_dragBackgrounds) {
        if (y > view.bottom())
            break;
        if (!background.taken && y + background.height > view.top()) {
            // A component deleted during the drag leaves a null image that still counts as taken.
            background.image = background.component ? background.component->getComponentImage() : QImage();
            background.taken = true;
        }
        y += background.height;
    }
}

void TrellinDndListener::paintDragOverlay(QPainter& g) const {
    if (!_dragging)
        return;
    if (_bounds && !_dragImage.isNull())
        g.drawImage(_bounds->topLeft(), _dragImage);
    if (_cueBounds)
        g.fillRect(*_cueBounds, QColor(0, 0, 0));
}

QRect TrellinDndListener::drawDragCue(TrellinItemComponent* target, const std::optional<QRect>& previous) {
    const int width = _trellin->width();
    // The bar starts one pixel above the target's bottom edge: a target at y 120 and 40 high gives
    // a bar from y 159, DROP_CUE_HEIGHT tall; without a target it sits at the list's top.
    const QRect r = target ? QRect(0, target->y() + target->height() - 1, width, TrellinConstants::DROP_CUE_HEIGHT)
                           : QRect(0, 0, width, TrellinConstants::DROP_CUE_HEIGHT);
    // The caller may hand in _cueBounds itself: read the old place before it is overwritten.
    const std::optional<QRect> old = previous;
    _cueBounds = r;
    // The old place is repainted only when the cue moved; repaint paints at once rather than
    // queueing like update.
    if (old && *old != r)
        _trellin->repaint(*old);
    _trellin->repaint(r);
    return r;
}

void TrellinDndListener::dragEnter(QDragEnterEvent* e) { acceptMove(e); }

void TrellinDndListener::dragOver(QDragMoveEvent* e) {
    acceptMove(e);
    const QPoint pos = e->position().toPoint();
    // The global place is kept for the autoscroll timer, which has no event of its own to read it
    // from.
    _lastDragGlobalPos = _trellin->mapToGlobal(pos);
    autoscroll(pos);
    // A drag from elsewhere is accepted but draws no image or cue here.
    if (_dragging)
        sourceDragOver(_lastDragGlobalPos);
}

void TrellinDndListener::dragExit(QDragLeaveEvent*) {
    _autoscrollTimer.stop();
    if (_dragging)
        sourceDragExit();
}

void TrellinDndListener::drop(QDropEvent* e) {
    _autoscrollTimer.stop();
    e->setDropAction(Qt::MoveAction);
    // The image and cue are cleared first, so neither stays drawn after a refused drop.
    clearDrawnBounds();
    const auto* transferable = qobject_cast<const TrellinItemTransferable*>(e->mimeData());
    // Only this list's own transferable is read; mime data of any other kind is refused.
    if (!transferable || !transferable->isDataFlavorSupported(TrellinItemTransferable::ITEM_FORMAT)) {
        e->ignore();
        return;
    }
    TrellinItem* item = nullptr;
    try {
        item = static_cast<TrellinItem*>(
            transferable->getTransferData(TrellinItemTransferable::ITEM_FORMAT).value<void*>());
    } catch (const Failure& failure) {
        qWarning() << "TrellinDndListener: cannot read the dropped item:" << failure.what();
        e->ignore();
        return;
    }
    if (!item) {
        e->ignore();
        return;
    }
    // Identity only: the dragged item is compared, never used.
    const int from = _trellin->getIndexOfItem(item);
    // An item not in this list moves nothing, though the drop is still accepted.
    if (from != -1) {
        const int y = e->position().toPoint().y() - _dragMouseOffset.y();
        int to;
        // Above the list's top the item goes first; otherwise the item under the image's top is
        // taken, the last one when none is there, and raised by one when above the source.
        // Dragging item 5 onto item 2 gives 3, onto item 7 gives 7, onto item 4 gives 5, which
        // fires nothing.
        if (y < 0) {
            to = 0;
        } else {
            to = _trellin->getIndexAt(0, y);
            if (to == -1)
                to = _trellin->getModel()->getTrellinItemCount() - 1;
            if (to < from)
                ++to;
        }
        if (from != to)
            _trellin->fireTrellinItemMoved(from, to);
    }
    e->accept();
}

void TrellinDndListener::sourceDragOver(const QPoint& globalPos) {
    QPoint p = _trellin->mapFromGlobal(globalPos);
    // A pointer outside the list's visible part leaves the image and the cue where they were.
    if (!_trellin->visibleRect().contains(p))
        return;
    // The image keeps to the left edge and follows the pointer only vertically, offset by where
    // the handle was pressed.
    p.setX(0);
    p.setY(p.y() - _dragMouseOffset.y());
    const std::optional<QRect> old = _bounds;
    _bounds = QRect(0, p.y(), _dragImage.width(), _dragImage.height());
    // Repainting the union of the old and new places wipes the old image and draws the new one in
    // one pass.
    if (old != _bounds)
        _trellin->repaint(old ? old->united(*_bounds) : *_bounds);

    TrellinItemComponent* target = nullptr;
    // Above the list's top there is no target and the cue goes to the very top; past the last item
    // the cue goes under that item; an empty model leaves i at -1 and no target.
    if (p.y() >= 0) {
        TrellinModel* model = _trellin->getModel();
        int i = _trellin->getIndexAt(0, p.y());
        if (i == -1)
            i = model->getTrellinItemCount() - 1;
        if (i >= 0)
            target = _mappings->getTrellinItemComponent(model->getTrellinItem(i));
    }
    _cueBounds = drawDragCue(target, _cueBounds);
}

void TrellinDndListener::sourceDragExit() { clearDrawnBounds(); }

void TrellinDndListener::clearDrawnBounds() {
    if (_bounds) {
        _trellin->update(*_bounds);
        _bounds.reset();
    }
    if (_cueBounds) {
        _trellin->update(*_cueBounds);
        _cueBounds.reset();
    }
}

void TrellinDndListener::dragDropEnd() {
    _autoscrollTimer.stop();
    // By now the listener may have reordered the model: the components show the new order.
    // Components still folding stay hidden until their fold finishes.
    for (QObject* child : _trellin->children()) {
        auto* c = qobject_cast<TrellinItemComponent*>(child);
        if (c && !c->requiresSnapshotDraw())
            c->show();
    }
    _dragBackgrounds.reset();
    _bounds.reset();
    _cueBounds.reset();
    _dragging = false;
    _trellin->update();
    if (QWidget* w = _prevFocusedComponent) {
        _prevFocusedComponent = nullptr;
        // The focus goes back only to a widget that still exists and shows.
        if (w->isVisible())
            w->setFocus(Qt::OtherFocusReason);
    }
}

void TrellinDndListener::autoscroll(const QPoint& listPos) {
    QAbstractScrollArea* area = enclosingScrollArea(_trellin);
    if (!area)
        return;
    const QScrollBar* sb = area->verticalScrollBar();
    // The pointer's distance from the top of the visible part.
    const int vy = sb->value() > 0 ? listPos.y() - sb->value() : listPos.y();
    const int inset = TrellinConstants::AUTOSCROLL_INSET;
    int direction = 0;
    // With an area 400 high and an inset of 20, a pointer 390 down scrolls down while the bar is
    // below its maximum; one 10 down scrolls up while the bar is above its minimum.
    if (sb->value() < sb->maximum() && vy > area->height() - inset)
        direction = 1;
    else if (sb->minimum() < sb->value() && vy < inset)
        direction = -1;
    if (direction == 0) {
        _autoscrollTimer.stop();
        return;
    }
    // The step is queued so it runs after the current event returns; the timer repeats the check
    // while the pointer rests.
    QMetaObject::invokeMethod(this, [this, direction] { scrollBy(direction); }, Qt::QueuedConnection);
    if (!_autoscrollTimer.isActive())
        _autoscrollTimer.start();
}

void TrellinDndListener::scrollBy(int direction) {
    // The dragged image is wiped before scrolling, since it would otherwise be carried along with
    // the content; the next sourceDragOver draws it again.
    if (_bounds) {
        _trellin->update(*_bounds);
        _bounds.reset();
    }
    if (QAbstractScrollArea* area = enclosingScrollArea(_trellin)) {
        QScrollBar* sb = area->verticalScrollBar();
        sb->setValue(sb->value() + direction * TrellinConstants::AUTOSCROLL_BLOCK);
    }
}

void TrellinDndListener::repeatAutoscroll() {
    // What the next drag-move event would do if the resting pointer sent one.
    autoscroll(_trellin->mapFromGlobal(_lastDragGlobalPos));
    if (_dragging) {
        const QPoint global = _lastDragGlobalPos;
        // Queued behind the scroll step that autoscroll queued, and _dragging is checked again
        // because the drag may have ended by then.
        QMetaObject::invokeMethod(
            this, [this, global] { if (_dragging) sourceDragOver(global); }, Qt::QueuedConnection);
    }
}
