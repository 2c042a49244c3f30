#pragma once
// The list's child that shows one item: its plinth, and below it its blind when open.
// It folds the blind with an animation composed from still images, and it registers the
// item's drag handles. It borrows the plinth and blind and gives them back (parentless)
// when it goes.
#include "jtrellin/helpers/TrellinItemLayout.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class AnimationTimerEvent;
class JTrellin;
class QPainter;
class QTimer;
class TrellinItem;

class TrellinItemComponent : public QWidget {
    Q_OBJECT

public:
    // Starts folded whatever the blind's visibility was. The list makes its components as its
    // own children from the start (a widget made without a parent is set up as a window first).
    explicit TrellinItemComponent(TrellinItem* item, QWidget* parent = nullptr);
    ~TrellinItemComponent() override;

    // Makes c a drag handle of this item; the component must already be a child of the list.
    void setDragInitiator(QWidget* c);
    bool requiresSnapshotDraw() const { return _snapshot.has_value(); }
    bool isBlindVisible() const { return _blind && !_blind->isHidden(); }
    bool isAnimating() const { return _animationSnapshot.has_value(); }
    // Whether the running fold opens the body (false without one).
    bool isFoldOpening() const;
    QWidget* getPlinth() const { return _plinth; }
    // Gives the focus to the item's title when it shows and takes the focus by Tab; false
    // when it cannot take it.
    bool focusPlinth();
    TrellinItem* getItem() const { return _item; }
    // The plinth at half opacity over a shadow-to-highlight gradient, for dragging.
    QImage getDragImage();
    int getDefaultPlinthHeight() const { return _defaultPlinthHeight; }
    // The whole component as it looks now.
    QImage getComponentImage();
    // nullptr while the item has not made its blind (see TrellinItem::hasBlind).
    QWidget* getBlind() const { return _blind; }
    // Hides the component and keeps an image of it (of its plinth alone while it folds).
    void enableBackgroundSnapshot();
    // The same with the image given: what snapshotRect() shows, taken by the caller.
    void enableBackgroundSnapshot(const QImage& image);
    // The part of the component (in its own coordinates) its still image shows: the plinth
    // while it folds, else all of it.
    QRect snapshotRect() const;
    // Draws the kept image at y (and the visible band of the folding body below it);
    // returns the y where the next item starts.
    int drawBackgroundSnapshot(QPainter& g, int y) const;
    // Drops the kept image and shows the component again.
    void disableBackgroundSnapshot();
    // Takes up a new plinth or blind the item now returns, and its plinth height.
    void checkModelForChanges();
    // Folds the blind open (expanding) or shut; nothing when it is not at the other rest state.
    void animate(int rate, int step, bool expanding);
    QString toString() const;

    // Places plinth and blind (the item layout's work).
    void doLayout() { _layout.layoutContainer(); }
    QSize sizeHint() const override { return _layout.preferredLayoutSize(); }
    // Before the list lets the component go: ends a running fold (releasing its drag block and
    // showing the other components again) and gives the plinth and blind back.
    void dispose();

    // For tests and benchmarks: how far the body is open, and the running fold's timer.
    int percent() const { return _percent; }
    QTimer* animationTimer() const { return _animationTimer; }
    AnimationTimerEvent* animationTimerEvent() const { return _animationTimerEvent; }

protected:
    bool event(QEvent* e) override;

private:
    friend class AnimationTimerEvent;

    JTrellin* trellin() const;
    void startAnimatedFold(JTrellin* list, int rate, int step, bool expanding);
    void finishFold(quint64 fold);
    void stopAnimation(JTrellin* list);
    void giveFocusBack();
    void releasePlinthAndBlind();
    // Takes in a blind the item made after this component was made.
    void takeUpBlind(QWidget* blind, bool shown);

    QPointer<QWidget> _plinth;
    TrellinItem* _item;
    QPointer<QWidget> _blind;
    int _defaultPlinthHeight;
    std::optional<QImage> _snapshot;
    QTimer* _animationTimer = nullptr;
    AnimationTimerEvent* _animationTimerEvent = nullptr;
    std::optional<QImage> _animationSnapshot;
    int _percent = 0;
    QPointer<QWidget> _prevFocusedComponent;
    // Tells a queued finish of an earlier fold from the running fold's.
    quint64 _fold = 0;
    TrellinItemLayout _layout;
};
