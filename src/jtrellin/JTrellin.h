#pragma once
// The folding list: stacks the items of a TrellinModel, each as its plinth over its blind,
// folds blinds open and shut with a sliding animation, and lets the user reorder items by
// dragging them. It never changes its model: a drop is announced to the item-moved
// listeners, who move the item. It lives in a QScrollArea (set it with setWidget): it takes
// the viewport's width and at least its height. GUI thread only.
#include "jtrellin/event/TrellinChangeListener.h"
#include "jtrellin/event/TrellinItemAnimatedListener.h"
#include "jtrellin/event/TrellinItemMovedListener.h"
#include "utils/core/ListenerList.h"

#include <QMargins>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ComponentModelMappings;
class DefaultTrellinModel;
class TrellinDndListener;
class TrellinItem;
class TrellinItemComponent;
class TrellinLayout;
class TrellinModel;

class JTrellin : public QWidget, public TrellinChangeListener {
    Q_OBJECT

public:
    // A null model makes the list show an empty model of its own.
    explicit JTrellin(TrellinModel* model = nullptr, QWidget* parent = nullptr);
    ~JTrellin() override;

    // The model announced a change. One of a known kind is dealt with at once only as far as
    // it must be (the component of a removed item goes); every component is brought up to
    // date with its item at the next layout, once for all the changes before it.
    void stateChanged(const TrellinChangeEvent& e) override;
    void setTrellinDragArrangeEnabled(bool enabled);
    // Throws std::invalid_argument for a null model. All items of a new model start folded.
    void setModel(TrellinModel* model);
    // Makes component a further drag handle of the item.
    void setDragInitiator(TrellinItem* item, QWidget* component);
    void setDragInitiator(int index, QWidget* component);
    // Percent of the body per animation tick (at least 1) and milliseconds between ticks
    // (at least 0); used by the next fold started. Throw std::invalid_argument otherwise.
    void setAnimationStep(int step);
    void setAnimationRate(int rate);
    // Scrolls the enclosing scroll area so the item shows; works while the window is hidden.
    void scrollItemToVisible(TrellinItem* item);
    void removeTrellinItemMovedListener(TrellinItemMovedListener* listener);
    void removeTrellinItemAnimatedListener(TrellinItemAnimatedListener* listener);
    // Drops the components of items that left the model, then lays out and repaints.
    void modelChanged();
    // Whether the item's body is shown: true only once an opening fold has finished and
    // false only once a closing fold has.
    bool isExpanded(TrellinItem* item);
    bool isExpanded(int index);
    bool isAnimating(TrellinItem* item);
    bool isAnimating(int index);
    bool getTrellinDragArrangeEnabled() const { return _trellinDragArrangeEnabled; }
    TrellinDndListener* getTrellinDndListener() const { return _trellinDndListener.get(); }
    int getScrollableUnitIncrement(const QRect& visible, Qt::Orientation orientation, int direction) const;
    bool getScrollableTracksViewportWidth() const { return true; }
    bool getScrollableTracksViewportHeight() const { return false; }
    int getScrollableBlockIncrement(const QRect& visible, Qt::Orientation orientation, int direction) const;
    QSize getPreferredScrollableViewportSize() const { return sizeHint(); }
    TrellinModel* getModel() const { return _model; }
    // Throws std::out_of_range (from the model) for a bad index.
    TrellinItem* getItemAt(int index) const;
    int getIndexOfItem(const TrellinItem* item) const;
    // Index of the item whose component lies at the point (hidden ones too), else -1.
    int getIndexAt(const QPoint& point) const;
    int getIndexAt(int x, int y) const;
    QMargins getAutoscrollInsets() const;
    int getAnimationStep() const { return _animationStep; }
    int getAnimationRate() const { return _animationRate; }
    void fireTrellinItemMoved(int fromIndex, int toIndex);
    void fireTrellinItemAnimated(TrellinItem* item, bool opened);
    // Folds the item open or shut; does nothing when it is already so or folding.
    void expand(TrellinItem* item);
    void expand(int index);
    std::unique_ptr<DefaultTrellinModel> createDefaultTrellinModel() const;
    void collapse(TrellinItem* item);
    void collapse(int index);
    // The viewport was resized.
    void ancestorResized();
    void ancestorMoved() {}
    void addTrellinItemMovedListener(TrellinItemMovedListener* listener);
    void addTrellinItemAnimatedListener(TrellinItemAnimatedListener* listener);

    // Lays the list out again soon (several requests make one layout).
    void revalidate();
    // Lays the list out now: its own size from the viewport, then every item component.
    void validate();
    // Scrolls the enclosing scroll area so that rect (list coordinates) shows.
    void scrollRectToVisible(const QRect& rect);
    // The part of the list inside its viewport, in list coordinates.
    QRect visibleRect() const;
    // The direct child (an item component, hidden ones included) under the point, the list
    // itself when the point is on no child, nullptr when it is outside the list.
    QWidget* childComponentAt(const QPoint& point) const;
    // The component showing the item, nullptr when it has none yet (never makes one).
    TrellinItemComponent* findItemComponent(const TrellinItem* item) const;
    // Called by a model being destroyed: the list shows an empty model of its own instead.
    void modelDestroyed(TrellinModel* model);
    // The components (folding ones included) lying, as laid out, between the list's y
    // coordinates top and bottom, in model order.
    std::vector<TrellinItemComponent*> componentsBetween(int top, int bottom) const;
    // An item component took in widgets of its item: the next layout puts them in the focus
    // chain at the item's place.
    void focusChainChanged() { _focusChainDirty = true; }
    // Gives each component its still image (see TrellinItemComponent::enableBackgroundSnapshot),
    // cutting those of the shown ones out of one rendering of the list: Qt prepares the whole
    // window for every widget it renders, so one rendering per component would cost the
    // window's size each.
    void takeSnapshots(const std::vector<TrellinItemComponent*>& components);
    // Repaints what the next frame of the running folds changes: the list below the plinth of
    // the highest folding item (nothing above it moves).
    void repaintFolds();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void attachToViewport();
    // Takes up the viewport's pan gestures, or lets them go while the list is hidden.
    void panGestures(bool on);
    // Whether updateGeometry() now posts a layout request to the viewport.
    bool postsLayoutRequestToViewport() const;
    TrellinItemComponent* componentOf(TrellinItem* item);
    // Tab follows the list's order: the items' widgets are chained in model order behind the
    // list whenever that order or an item's widgets changed.
    void arrangeFocusChain(const std::vector<TrellinItemComponent*>& order);
    // Runs removeComponents; when the focus went with a removed component, the next layout
    // gives it to the item in that component's place (see refocus).
    void keepingTheFocus(const std::function<void()>& removeComponents);
    // The direct child component holding the window's focus, nullptr when none does.
    TrellinItemComponent* componentWithFocus() const;
    // The window's focus widget lies hidden in the list: the focus goes to the title of the item
    // it lies in, or to the list. False when the focus lies elsewhere or shows.
    bool keepHiddenFocus();
    // The direct child component widget lies in, nullptr when it lies in none.
    TrellinItemComponent* componentHolding(QWidget* widget) const;
    // Gives the focus the list took for a removed component to the title of the first
    // component reaching below its place, or of the last one.
    void refocus(const std::vector<TrellinItemComponent*>& order);
    // The view moved or grew: a running fold and a drag take images of the components that
    // came into view.
    void takeImagesInView();
    // The view moved or grew while a fold runs: the components that come into view are drawn
    // from images too.
    void extendFoldSnapshots();
    // The area as the shown components draw it over the list's background, without the still
    // images of a fold or a drag.
    QImage liveImage(const QRect& area);

    std::unique_ptr<ComponentModelMappings> _mappings;
    TrellinModel* _model = nullptr;
    std::unique_ptr<DefaultTrellinModel> _defaultModel;
    std::unique_ptr<TrellinDndListener> _trellinDndListener;
    ListenerList<TrellinItemMovedListener> _trellinMovedListeners;
    ListenerList<TrellinItemAnimatedListener> _trellinAnimatedListeners;
    int _animationStep;
    int _animationRate;
    bool _trellinDragArrangeEnabled;
    std::unique_ptr<TrellinLayout> _layout;
    bool _layoutPending = false;
    // The size measured while a layout is pending, for the viewport size it was measured at: a
    // scroll area asks for the size hints several times over when the list joins it, and each
    // measure walks every item. The pending layout measures afresh.
    mutable std::optional<std::pair<QSize, QSize>> _measured;
    // A layout request to the viewport waits (see revalidate).
    bool _viewportLayoutRequested = false;
    // A change of a known kind was announced: the next layout checks every component first.
    bool _checkPending = false;
    QPointer<QWidget> _viewport;
    QMetaObject::Connection _pageStepConnection;
    QMetaObject::Connection _scrollConnection;
    // The components in model order, as last laid out.
    std::vector<QPointer<TrellinItemComponent>> _stackOrder;
    bool _focusChainDirty = false;
    // Where the removed component that held the focus stood (see keepingTheFocus).
    std::optional<int> _refocusAt;
    // The component that last held the focus, while nothing outside the list has had it since.
    QPointer<TrellinItemComponent> _lastFocused;
    bool _paintingLive = false;
};
