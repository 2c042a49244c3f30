#include "jtrellin/JTrellin.h"

#include "jtrellin/TrellinConstants.h"
#include "jtrellin/helpers/ComponentModelMappings.h"
#include "jtrellin/helpers/FocusChain.h"
#include "jtrellin/helpers/HandlerGuard.h"
#include "jtrellin/helpers/ScrollUtil.h"
#include "jtrellin/helpers/TrellinAccessibility.h"
#include "jtrellin/helpers/TrellinDndListener.h"
#include "jtrellin/helpers/TrellinItemComponent.h"
#include "jtrellin/helpers/TrellinLayout.h"
#include "jtrellin/model/DefaultTrellinModel.h"
#include "jtrellin/model/TrellinItem.h"
#include "jtrellin/model/TrellinModel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QThread>
#include <algorithm>
#include <stdexcept>

namespace {

// The part of image inside rect, as an image of its own that shares image's pixels: one
// rendering gives the images of many components without copying them out.
QImage sharedPart(const QImage& image, const QRect& rect) {
    const QRect r = rect & image.rect();
    if (r.isEmpty())
        return QImage();
    auto* keep = new QImage(image);
    const uchar* bits = keep->constBits() + qsizetype(r.y()) * keep->bytesPerLine() + qsizetype(r.x()) * 4;
    return QImage(bits, r.width(), r.height(), keep->bytesPerLine(), keep->format(),
                  [](void* held) { delete static_cast<QImage*>(held); }, keep);
}

} // namespace

JTrellin::JTrellin(TrellinModel* model, QWidget* parent)
    : QWidget(parent), _animationStep(TrellinConstants::DEFAULT_ANIMATION_STEP),
      _animationRate(TrellinConstants::DEFAULT_ANIMATION_RATE), _trellinDragArrangeEnabled(true) {
    TrellinAccessibility::install();
    setBackgroundRole(QPalette::Base);
    // The list paints its whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _mappings = std::make_unique<ComponentModelMappings>(this);
    if (!model) {
        _defaultModel = createDefaultTrellinModel();
        model = _defaultModel.get();
    }
    setModel(model);
    _trellinDndListener = std::make_unique<TrellinDndListener>(this, _mappings.get());
    setAcceptDrops(true);
    attachToViewport();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now)
            _lastFocused = componentHolding(now);
    });
}

JTrellin::~JTrellin() {
    if (_model)
        _model->removeChangeListener(this);
    _model = nullptr;
    // The components go while the list is still whole: they use its drag handler.
    _mappings->clear();
    _defaultModel.reset();
}

void JTrellin::stateChanged(const TrellinChangeEvent& e) {
    Q_ASSERT(QThread::currentThread() == thread());
    switch (e.getKind()) {
    case TrellinChangeEvent::Kind::Any: modelChanged(); return;
    case TrellinChangeEvent::Kind::Removed:
        // At once: the item may be gone once the announcement is over.
        keepingTheFocus([&] { _mappings->removeItem(e.getItem()); });
        break;
    case TrellinChangeEvent::Kind::Added: // its component is made when it is laid out
    case TrellinChangeEvent::Kind::Moved: break;
    }
    _checkPending = true;
    revalidate();
    update();
}

void JTrellin::setTrellinDragArrangeEnabled(bool enabled) { _trellinDragArrangeEnabled = enabled; }

void JTrellin::setModel(TrellinModel* model) {
    if (!model)
        throw std::invalid_argument("Cannot set a null TrellinModel");
    if (model == _model)
        return;
    if (_model)
        _model->removeChangeListener(this);
    _model = model;
    _model->addChangeListener(this);
    _model->setJTrellin(this);
    _mappings->reset();
    _layout = std::make_unique<TrellinLayout>(_model, _mappings.get());
    modelChanged();
}

void JTrellin::modelDestroyed(TrellinModel* model) {
    if (!_model || model != _model)
        return;
    // The model is half gone: ask it nothing, not even to drop this listener.
    _mappings->clear();
    _model = nullptr;
    if (!_defaultModel)
        _defaultModel = createDefaultTrellinModel();
    setModel(_defaultModel.get());
}

void JTrellin::setDragInitiator(TrellinItem* item, QWidget* component) {
    componentOf(item)->setDragInitiator(component);
}

void JTrellin::setDragInitiator(int index, QWidget* component) { setDragInitiator(getItemAt(index), component); }

void JTrellin::setAnimationStep(int step) {
    // A step below 1 would never finish a fold, leaving the list frozen and drags refused.
    if (step < 1)
        throw std::invalid_argument("The animation step must be at least 1 percent");
    _animationStep = step;
}

void JTrellin::setAnimationRate(int rate) {
    if (rate < 0)
        throw std::invalid_argument("The animation rate must not be negative");
    _animationRate = rate;
}

void JTrellin::scrollItemToVisible(TrellinItem* item) {
    TrellinItemComponent* component = componentOf(item);
    validate();
    scrollRectToVisible(component->geometry());
}

void JTrellin::removeTrellinItemMovedListener(TrellinItemMovedListener* listener) {
    _trellinMovedListeners.remove(listener);
}

void JTrellin::removeTrellinItemAnimatedListener(TrellinItemAnimatedListener* listener) {
    _trellinAnimatedListeners.remove(listener);
}

void JTrellin::modelChanged() {
    Q_ASSERT(QThread::currentThread() == thread());
    _checkPending = false;
    keepingTheFocus([this] { _mappings->checkMappings(); });
    revalidate();
    update();
}

bool JTrellin::isExpanded(TrellinItem* item) { return componentOf(item)->isBlindVisible(); }

bool JTrellin::isExpanded(int index) { return isExpanded(getItemAt(index)); }

bool JTrellin::isAnimating(TrellinItem* item) { return componentOf(item)->isAnimating(); }

bool JTrellin::isAnimating(int index) { return isAnimating(getItemAt(index)); }

int JTrellin::getScrollableUnitIncrement(const QRect&, Qt::Orientation, int) const {
    return TrellinConstants::UNIT_INCREMENT;
}

int JTrellin::getScrollableBlockIncrement(const QRect&, Qt::Orientation, int) const {
    return TrellinConstants::BLOCK_INCREMENT;
}

TrellinItem* JTrellin::getItemAt(int index) const { return _model->getTrellinItem(index); }

int JTrellin::getIndexOfItem(const TrellinItem* item) const {
    const int count = _model->getTrellinItemCount();
    for (int i = 0; i < count; ++i) {
        if (_model->getTrellinItem(i) == item)
            return i;
    }
    return -1;
}

int JTrellin::getIndexAt(const QPoint& point) const { return getIndexAt(point.x(), point.y()); }

int JTrellin::getIndexAt(int x, int y) const {
    auto* component = qobject_cast<TrellinItemComponent*>(childComponentAt(QPoint(x, y)));
    if (!component)
        return -1;
    const int count = _model->getTrellinItemCount();
    for (int i = 0; i < count; ++i) {
        if (_mappings->findTrellinItemComponent(_model->getTrellinItem(i)) == component)
            return i;
    }
    return -1;
}

QWidget* JTrellin::childComponentAt(const QPoint& point) const {
    if (!rect().contains(point))
        return nullptr;
    // By bounds alone: during a drag or a fold every item component is hidden.
    for (QObject* child : children()) {
        auto* component = qobject_cast<TrellinItemComponent*>(child);
        if (component && component->geometry().contains(point))
            return component;
    }
    return const_cast<JTrellin*>(this);
}

TrellinItemComponent* JTrellin::findItemComponent(const TrellinItem* item) const {
    return _mappings->findTrellinItemComponent(item);
}

QMargins JTrellin::getAutoscrollInsets() const {
    const int inset = TrellinConstants::AUTOSCROLL_INSET;
    return QMargins(inset, inset, inset, inset);
}

void JTrellin::fireTrellinItemMoved(int fromIndex, int toIndex) {
    const TrellinItemMovedEvent event(_model, fromIndex, toIndex);
    _trellinMovedListeners.fire([&event](TrellinItemMovedListener& l) { l.trellinItemMoved(event); });
}

void JTrellin::fireTrellinItemAnimated(TrellinItem* item, bool opened) {
    const TrellinItemAnimatedEvent event(_model, item, opened);
    _trellinAnimatedListeners.fire([&event](TrellinItemAnimatedListener& l) { l.trellinItemAnimated(event); });
}

void JTrellin::expand(TrellinItem* item) { componentOf(item)->animate(_animationRate, _animationStep, true); }

void JTrellin::expand(int index) { expand(getItemAt(index)); }

std::unique_ptr<DefaultTrellinModel> JTrellin::createDefaultTrellinModel() const {
    return std::make_unique<DefaultTrellinModel>();
}

void JTrellin::collapse(TrellinItem* item) { componentOf(item)->animate(_animationRate, _animationStep, false); }

void JTrellin::collapse(int index) { collapse(getItemAt(index)); }

void JTrellin::ancestorResized() { revalidate(); }

void JTrellin::addTrellinItemMovedListener(TrellinItemMovedListener* listener) {
    _trellinMovedListeners.add(listener);
}

void JTrellin::addTrellinItemAnimatedListener(TrellinItemAnimatedListener* listener) {
    _trellinAnimatedListeners.add(listener);
}

void JTrellin::revalidate() {
    _measured.reset();
    // Qt drops a layout request to the viewport while another waits, but only after looking
    // through every event posted in the thread, and a bulk change posts thousands (each new
    // widget posts one): so one request until the viewport has had it.
    if (!_viewportLayoutRequested) {
        updateGeometry();
        _viewportLayoutRequested = postsLayoutRequestToViewport();
    }
    if (_layoutPending)
        return;
    _layoutPending = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void JTrellin::validate() {
    if (_checkPending) {
        _checkPending = false;
        keepingTheFocus([this] { _mappings->checkMappings(); });
    }
    std::vector<TrellinItemComponent*> order;
    const QSize size = _layout->layOut(this, &order);
    if (this->size() != size)
        resize(size);
    arrangeFocusChain(order);
    if (_refocusAt)
        refocus(order);
}

void JTrellin::keepingTheFocus(const std::function<void()>& removeComponents) {
    TrellinItemComponent* const focused = componentWithFocus();
    const QPointer<TrellinItemComponent> holder = focused;
    const int at = focused ? focused->y() : 0;
    removeComponents();
    if (!focused || holder)
        return;
    // The focus went with the component. Qt hands it to no one (or to the list's frame): it
    // goes to the item that now stands in that place once the list is laid out again.
    QWidget* now = window()->focusWidget();
    if (now && now != this && !isAncestorOf(now) && !now->isAncestorOf(this))
        return;
    _refocusAt = at;
    setFocus(Qt::OtherFocusReason);
    revalidate();
}

void JTrellin::refocus(const std::vector<TrellinItemComponent*>& order) {
    const int at = *_refocusAt;
    _refocusAt.reset();
    if (window()->focusWidget() != this || order.empty())
        return;
    const auto place = std::find_if(order.begin(), order.end(),
                                    [at](const TrellinItemComponent* c) { return c->y() + c->height() > at; });
    (place != order.end() ? *place : order.back())->focusPlinth();
}

TrellinItemComponent* JTrellin::componentHolding(QWidget* widget) const {
    if (!widget || widget == this || !isAncestorOf(widget))
        return nullptr;
    while (widget->parentWidget() != this)
        widget = widget->parentWidget();
    return qobject_cast<TrellinItemComponent*>(widget);
}

TrellinItemComponent* JTrellin::componentWithFocus() const {
    QWidget* focus = window()->focusWidget();
    // No focus at all: the widget that had it may have gone with its item before the list
    // heard of the change.
    return focus ? componentHolding(focus) : _lastFocused.data();
}

void JTrellin::arrangeFocusChain(const std::vector<TrellinItemComponent*>& order) {
    const bool same = order.size() == _stackOrder.size()
        && std::equal(order.begin(), order.end(), _stackOrder.begin(),
                      [](const TrellinItemComponent* c, const QPointer<TrellinItemComponent>& laid) { return c == laid; });
    if (!same)
        _stackOrder.assign(order.begin(), order.end());
    if (same && !_focusChainDirty)
        return;
    FocusChain::arrangeBehind(this, std::vector<QWidget*>(order.begin(), order.end()));
    _focusChainDirty = false;
}

std::vector<TrellinItemComponent*> JTrellin::componentsBetween(int top, int bottom) const {
    std::vector<TrellinItemComponent*> result;
    const int count = _model->getTrellinItemCount();
    for (int i = 0; i < count; ++i) {
        TrellinItemComponent* c = _mappings->findTrellinItemComponent(_model->getTrellinItem(i));
        if (!c)
            continue;
        const QRect g = c->geometry();
        if (g.top() > bottom)
            break;
        if (g.bottom() >= top && g.height() > 0)
            result.push_back(c);
    }
    return result;
}

void JTrellin::takeImagesInView() {
    extendFoldSnapshots();
    if (_trellinDndListener)
        _trellinDndListener->extendDragBackgrounds();
}

void JTrellin::extendFoldSnapshots() {
    // The items below a fold are drawn up to a body's height away from their laid-out place:
    // down while it opens, up while it closes. A fold that began unseen draws no frames.
    const QRect view = visibleRect();
    int top = view.top();
    int bottom = view.bottom();
    bool folding = false;
    for (QObject* child : children()) {
        auto* c = qobject_cast<TrellinItemComponent*>(child);
        if (!c || !c->isAnimating() || !c->requiresSnapshotDraw())
            continue;
        folding = true;
        const int reach = c->getBlind() ? c->getBlind()->height() : 0;
        if (c->isFoldOpening())
            top = std::min(top, std::max(view.top() - reach, c->geometry().bottom() + 1));
        else
            bottom = std::max(bottom, view.bottom() + reach);
    }
    if (!folding)
        return;
    std::vector<TrellinItemComponent*> arriving;
    for (TrellinItemComponent* c : componentsBetween(top, bottom)) {
        if (!c->requiresSnapshotDraw())
            arriving.push_back(c);
    }
    takeSnapshots(arriving);
}

void JTrellin::repaintFolds() {
    int top = height();
    for (QObject* child : children()) {
        auto* c = qobject_cast<TrellinItemComponent*>(child);
        if (c && c->isAnimating())
            top = std::min(top, c->y() + (c->getPlinth() ? c->getPlinth()->height() : 0));
    }
    if (top < height())
        update(QRect(0, top, width(), height() - top));
}

void JTrellin::takeSnapshots(const std::vector<TrellinItemComponent*>& components) {
    std::vector<TrellinItemComponent*> shown;
    for (TrellinItemComponent* c : components) {
        // A hidden one (held by a drag, or by a fold already) shows nothing to cut out.
        if (c->isHidden())
            c->enableBackgroundSnapshot();
        else
            shown.push_back(c);
    }
    // One rendering for each run of adjoining components (a folding item out of view makes a
    // run of its own).
    std::sort(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    for (auto first = shown.begin(); first != shown.end();) {
        QRect area = (*first)->geometry();
        auto last = first + 1;
        while (last != shown.end() && (*last)->y() <= area.bottom() + 1) {
            area |= (*last)->geometry();
            ++last;
        }
        const QImage image = liveImage(area);
        for (auto it = first; it != last; ++it)
            (*it)->enableBackgroundSnapshot(
                sharedPart(image, (*it)->snapshotRect().translated((*it)->pos() - area.topLeft())));
        first = last;
    }
}

QImage JTrellin::liveImage(const QRect& area) {
    if (area.isEmpty())
        return QImage();
    // No fill: the list paints its background over all of it.
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    _paintingLive = true;
    try {
        render(&image, QPoint(), QRegion(area), QWidget::DrawChildren);
    } catch (...) {
        _paintingLive = false;
        throw;
    }
    _paintingLive = false;
    return image;
}

void JTrellin::scrollRectToVisible(const QRect& rect) {
    validate();
    ScrollUtil::scrollRectToVisible(this, rect);
}

QRect JTrellin::visibleRect() const {
    QRect visible = rect();
    QPoint offset;
    for (const QWidget* w = this; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        offset += w->pos();
        visible &= QRect(-offset, w->parentWidget()->size());
    }
    return visible;
}

QSize JTrellin::sizeHint() const {
    const QSize viewport = parentWidget() ? parentWidget()->size() : QSize(width(), 0);
    if (_layoutPending && _measured && _measured->first == viewport)
        return _measured->second;
    // Measuring makes the components of items that have none yet.
    const QSize size = _layout->preferredLayoutSize(const_cast<JTrellin*>(this));
    if (_layoutPending)
        _measured.emplace(viewport, size);
    return size;
}

bool JTrellin::postsLayoutRequestToViewport() const {
    // When updateGeometry() posts to the parent: a shown child, not of fixed size, of a shown
    // parent without a layout.
    return _viewport && _viewport == parentWidget() && !isWindow() && !isHidden() && !_viewport->layout()
        && _viewport->isVisible() && (minimumSize() != maximumSize());
}

TrellinItemComponent* JTrellin::componentOf(TrellinItem* item) { return _mappings->getTrellinItemComponent(item); }

void JTrellin::panGestures(bool on) {
#ifndef QT_NO_GESTURES
    // A scroll area's viewport takes pan gestures, and Qt then runs every event of every widget
    // inside it through gesture recognition, which costs more than most of those events
    // themselves. Nothing is panned in a hidden list, and showing it sends each of its items'
    // widgets several events: it takes the gestures up again only once it shows (Qt shows the
    // children first).
    if (!_viewport || !qobject_cast<QAbstractScrollArea*>(_viewport->parentWidget()))
        return;
    if (on)
        _viewport->grabGesture(Qt::PanGesture);
    else
        _viewport->ungrabGesture(Qt::PanGesture);
#else
    Q_UNUSED(on);
#endif
}

void JTrellin::attachToViewport() {
    if (_viewport)
        _viewport->removeEventFilter(this);
    QObject::disconnect(_pageStepConnection);
    _viewport = parentWidget();
    _viewportLayoutRequested = false;
    if (_viewport)
        _viewport->installEventFilter(this);
    panGestures(isVisible());
    QObject::disconnect(_scrollConnection);
    if (QAbstractScrollArea* area = ScrollUtil::enclosingScrollArea(this)) {
        // The list follows the viewport's width, so it never needs a horizontal bar.
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QScrollBar* bar = area->verticalScrollBar();
        _scrollConnection = connect(bar, &QAbstractSlider::valueChanged, this, [this] {
            HandlerGuard::run("JTrellin: drawing the items that came into view failed", [this] { takeImagesInView(); });
        });
        bar->setSingleStep(getScrollableUnitIncrement(visibleRect(), Qt::Vertical, 1));
        // Qt's page step is the viewport height (it is also the slider's size): a page move
        // of the list goes by its own block increment instead.
        _pageStepConnection = connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            if (action == QAbstractSlider::SliderPageStepAdd)
                bar->setSliderPosition(bar->value() + getScrollableBlockIncrement(visibleRect(), Qt::Vertical, 1));
            else if (action == QAbstractSlider::SliderPageStepSub)
                bar->setSliderPosition(bar->value() - getScrollableBlockIncrement(visibleRect(), Qt::Vertical, -1));
        });
    }
    revalidate();
}

bool JTrellin::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::LayoutRequest:
        _layoutPending = false;
        _measured.reset();
        // Usually posted right after the viewport's, so that one has been delivered. Were it
        // not, the next change would only ask again: a wait that outlived its request would
        // keep the scroll area from hearing of any change.
        _viewportLayoutRequested = false;
        HandlerGuard::run("JTrellin: layout failed", [this] { validate(); });
        return true;
    case QEvent::Show:
        // Qt sends no layout requests to a hidden list: a body that changed meanwhile has
        // to be stacked now.
        revalidate();
        panGestures(true);
        break;
    case QEvent::Hide:
        panGestures(false);
        break;
    case QEvent::ParentChange:
        attachToViewport();
        break;
    case QEvent::WindowActivate:
        // Hidden while the window was inactive (Qt moves the focus on only in the active
        // window): Qt would now hand the focus to the next widget it can see, perhaps far down
        // the list. It comes before Qt picks one.
        keepHiddenFocus();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool JTrellin::eventFilter(QObject* watched, QEvent* e) {
    if (watched == _viewport && e->type() == QEvent::LayoutRequest)
        _viewportLayoutRequested = false;
    if (watched == _viewport && e->type() == QEvent::Resize) {
        ancestorResized();
        // The window is being shown (Qt sizes the viewport just before it shows the list): the
        // items take their places before they show, rather than being moved there, one event
        // and repaint each, right after.
        if (!isVisible())
            HandlerGuard::run("JTrellin: layout failed", [this] { validate(); });
        HandlerGuard::run("JTrellin: drawing the items that came into view failed", [this] { takeImagesInView(); });
    }
    return QWidget::eventFilter(watched, e);
}

bool JTrellin::focusNextPrevChild(bool next) {
    // Qt moves the focus on along the chain when the widget holding it is hidden (a fold hides
    // the items in view, Cancel hides the strip it sits in), and the scroll area then scrolls
    // to wherever the focus landed, which may be anywhere in the list. Keep the view.
    if (keepHiddenFocus())
        return true;
    return QWidget::focusNextPrevChild(next);
}

bool JTrellin::keepHiddenFocus() {
    // The window's own focus widget: the application has none while the window is inactive.
    QWidget* focus = window()->focusWidget();
    if (!focus || focus == this || !isAncestorOf(focus) || focus->isVisible())
        return false;
    // The item's own title takes it when that shows, else the list holds it meanwhile.
    TrellinItemComponent* component = componentHolding(focus);
    if (!component || !component->focusPlinth())
        setFocus(Qt::OtherFocusReason);
    return true;
}

void JTrellin::paintEvent(QPaintEvent* e) {
    QPainter g(this);
    g.setClipRect(e->rect());
    g.fillRect(e->rect(), palette().color(QPalette::Base));
    if (_paintingLive)
        return;
    _trellinDndListener->paintDragBackgrounds(g);
    bool snapshots = false;
    for (QObject* child : children()) {
        auto* component = qobject_cast<TrellinItemComponent*>(child);
        if (component && component->requiresSnapshotDraw()) {
            snapshots = true;
            break;
        }
    }
    if (snapshots) {
        // Only the components in view have images; the others take their laid-out height, so
        // the images land where the whole stack would put them. The stack as last laid out
        // serves while no model change waits for its layout (it spares asking the model for
        // every item at every frame).
        int y = 0;
        const int bottom = e->rect().bottom();
        const auto draw = [&g, &y](TrellinItemComponent* component) {
            if (!component)
                return;
            if (component->requiresSnapshotDraw())
                y = component->drawBackgroundSnapshot(g, y);
            else
                y += component->height();
        };
        const int count = _model->getTrellinItemCount();
        if (!_layoutPending && _stackOrder.size() == std::size_t(count)) {
            for (std::size_t i = 0; i < _stackOrder.size() && y <= bottom; ++i)
                draw(_stackOrder[i]);
        } else {
            for (int i = 0; i < count && y <= bottom; ++i)
                draw(_mappings->findTrellinItemComponent(_model->getTrellinItem(i)));
        }
    }
    _trellinDndListener->paintDragOverlay(g);
}

void JTrellin::dragEnterEvent(QDragEnterEvent* e) { _trellinDndListener->dragEnter(e); }

void JTrellin::dragMoveEvent(QDragMoveEvent* e) { _trellinDndListener->dragOver(e); }

void JTrellin::dragLeaveEvent(QDragLeaveEvent* e) { _trellinDndListener->dragExit(e); }

void JTrellin::dropEvent(QDropEvent* e) {
    // The drop tells the item-moved listeners, whose failures must not reach Qt.
    if (!HandlerGuard::run("JTrellin: the drop failed", [this, e] { _trellinDndListener->drop(e); }))
        e->ignore();
}
