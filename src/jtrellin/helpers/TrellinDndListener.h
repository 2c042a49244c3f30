#pragma once
// Drag-and-drop reordering of one list: recognises drag gestures on the items' drag handles,
// runs the drag (the list shows still images of its items, the dragged plinth following
// the pointer and a drop cue), autoscrolls near the scroll area's edges, and on the drop
// tells the list's item-moved listeners where the item goes. It never changes the model.
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

class ComponentModelMappings;
class JTrellin;
class QDrag;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QPainter;
class TrellinItemComponent;

class TrellinDndListener : public QObject {
    Q_OBJECT

public:
    // Runs a started drag to its end and returns the action taken (QDrag::exec by default;
    // tests put in one that delivers the drag events themselves).
    using DragExecutor = std::function<Qt::DropAction(QDrag*)>;

    TrellinDndListener(JTrellin* trellin, ComponentModelMappings* mappings);

    // Every running fold holds one block; no drag starts while any is held.
    void removeDragBlock() { --_dragBlocks; }
    void addDragBlock() { ++_dragBlocks; }
    int dragBlocks() const { return _dragBlocks; }

    // The still images of the items, taken when the drag began or when they came into view
    // (nothing outside a drag).
    void paintDragBackgrounds(QPainter& g) const;
    // Takes the images of the items that came into view since the drag began (the list
    // scrolled); the others are taken only once they do, as an image of every item of a long
    // list would cost gigabytes.
    void extendDragBackgrounds();
    // The dragged plinth's image and the drop cue, drawn over everything else of the list.
    void paintDragOverlay(QPainter& g) const;
    // The cue below target (at the very top without one); asks to repaint the previous one.
    QRect drawDragCue(TrellinItemComponent* target, const std::optional<QRect>& previous);

    // Drop-target side (the list forwards its drag events); the drag-source side of a drag
    // this listener started is handled in the same calls.
    void dragEnter(QDragEnterEvent* e);
    void dragOver(QDragMoveEvent* e);
    void dragExit(QDragLeaveEvent* e);
    void drop(QDropEvent* e);

    bool isDragging() const { return _dragging; }
    void setDragExecutor(DragExecutor executor) { _dragExecutor = std::move(executor); }
    // Where the drag image and the cue were last drawn, in list coordinates.
    std::optional<QRect> dragBounds() const { return _bounds; }
    std::optional<QRect> cueBounds() const { return _cueBounds; }
    const QImage& dragImage() const { return _dragImage; }
    bool hasDragBackgrounds() const { return _dragBackgrounds.has_value(); }
    bool isAutoscrolling() const { return _autoscrollTimer.isActive(); }

protected:
    // The drag-gesture recogniser of every drag handle.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void dragGestureRecognized(QWidget* handle, const QPoint& origin);
    void sourceDragOver(const QPoint& globalPos);
    void sourceDragExit();
    void dragDropEnd();
    void autoscroll(const QPoint& listPos);
    void scrollBy(int direction);
    void repeatAutoscroll();
    void clearDrawnBounds();

    JTrellin* _trellin;
    // One per item in model order: its component, its height when the drag began and its image
    // once it has come into view.
    struct DragBackground {
        QPointer<TrellinItemComponent> component;
        int height = 0;
        QImage image;
        bool taken = false;
    };
    std::optional<std::vector<DragBackground>> _dragBackgrounds;
    ComponentModelMappings* _mappings;
    QImage _dragImage;
    std::optional<QRect> _bounds;
    std::optional<QRect> _cueBounds;
    QPoint _dragMouseOffset;
    QPointer<QWidget> _prevFocusedComponent;
    int _dragBlocks = 0;

    DragExecutor _dragExecutor;
    bool _dragging = false;
    // The press a gesture is being looked for in; once a gesture is recognised the rest of
    // that press is swallowed, so a button under it neither presses again nor clicks.
    QPointer<QWidget> _pressHandle;
    QPoint _pressPos;
    bool _gestureRecognized = false;
    // Qt sends drag-move events only when the pointer moves: a resting pointer in the
    // border zone keeps scrolling through this timer.
    QTimer _autoscrollTimer;
    QPoint _lastDragGlobalPos;
};
