#include "jtrellin/helpers/TrellinItemComponent.h"

#include "jtrellin/JTrellin.h"
#include "jtrellin/TrellinConstants.h"
#include "jtrellin/helpers/AnimationTimerEvent.h"
#include "jtrellin/helpers/ComponentUtil.h"
#include "jtrellin/helpers/FocusChain.h"
#include "jtrellin/helpers/HandlerGuard.h"
#include "jtrellin/helpers/TrellinDndListener.h"
#include "jtrellin/model/TrellinItem.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {

// Takes a borrowed widget in: reparent first (which hides it), then set its visibility.
// A widget nobody has sized yet starts at 0x0, as the list expects of a new widget.
void adopt(QWidget* widget, QWidget* parent, bool visible) {
    if (!widget)
        return;
    widget->setParent(parent);
    if (!widget->testAttribute(Qt::WA_Resized))
        widget->setGeometry(QRect());
    widget->setVisible(visible);
}

void release(QWidget* widget, const QWidget* parent) {
    if (widget && widget->parentWidget() == parent)
        widget->setParent(nullptr);
}

// Shows a hidden widget while an image of it is taken, so its layout is in place.
class ShownForImage {
public:
    explicit ShownForImage(QWidget* widget) : _widget(widget), _wasHidden(widget && widget->isHidden()) {
        if (_wasHidden)
            _widget->show();
    }
    ~ShownForImage() {
        if (_wasHidden && _widget)
            _widget->hide();
    }
    ShownForImage(const ShownForImage&) = delete;
    ShownForImage& operator=(const ShownForImage&) = delete;

private:
    QPointer<QWidget> _widget;
    bool _wasHidden;
};

// The components that hold an image: the end of a fold touches these and no others.
QList<TrellinItemComponent*> snapshotComponents(QWidget* list) {
    QList<TrellinItemComponent*> result;
    for (QObject* child : list->children()) {
        if (auto* c = qobject_cast<TrellinItemComponent*>(child); c && c->requiresSnapshotDraw())
            result.append(c);
    }
    return result;
}

} // namespace

TrellinItemComponent::TrellinItemComponent(TrellinItem* item, QWidget* parent)
    : QWidget(parent), _item(item), _defaultPlinthHeight(item->getDefaultPlinthHeight()), _layout(this) {
    // The list takes no notice of its children coming, being polished or going: thousands of
    // such events are spared.
    setAttribute(Qt::WA_NoChildEventsForParent);
    setGeometry(QRect());
    _plinth = item->getPlinth();
    adopt(_plinth, this, true);
    // A blind the item has not made yet is asked for when the item folds open.
    if (item->hasBlind()) {
        _blind = item->getBlind();
        adopt(_blind, this, false);
    }
}

TrellinItemComponent::~TrellinItemComponent() { releasePlinthAndBlind(); }

JTrellin* TrellinItemComponent::trellin() const { return qobject_cast<JTrellin*>(parentWidget()); }

void TrellinItemComponent::setDragInitiator(QWidget* c) {
    JTrellin* list = trellin();
    if (list && c)
        c->installEventFilter(list->getTrellinDndListener());
}

QImage TrellinItemComponent::getDragImage() {
    QImage plinthImage;
    {
        ShownForImage shown(_plinth);
        plinthImage = ComponentUtil::componentImage(_plinth);
    }
    if (plinthImage.isNull())
        return plinthImage;
    QImage image(plinthImage.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.setOpacity(TrellinConstants::DRAG_IMAGE_OPACITY);
    g.drawImage(0, 0, plinthImage);
    // Behind the half-transparent plinth: a shadow-to-highlight shade.
    g.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    g.setOpacity(TrellinConstants::DRAG_GRADIENT_OPACITY);
    QLinearGradient gradient(0, 0, 0, image.height());
    const QPalette palette = QApplication::palette();
    gradient.setColorAt(0, palette.color(QPalette::Dark));
    gradient.setColorAt(1, palette.color(QPalette::Midlight));
    g.fillRect(image.rect(), gradient);
    return image;
}

QImage TrellinItemComponent::getComponentImage() { return ComponentUtil::componentImage(this); }

void TrellinItemComponent::enableBackgroundSnapshot() {
    QWidget* c = _animationSnapshot ? _plinth.data() : this;
    // The image first: Qt renders a shown widget as it is, but first lays out every shown
    // widget of the window for one that is hidden.
    _snapshot = ComponentUtil::componentImage(c);
    hide();
}

void TrellinItemComponent::enableBackgroundSnapshot(const QImage& image) {
    _snapshot = image;
    hide();
}

bool TrellinItemComponent::isFoldOpening() const { return _animationTimerEvent && _animationTimerEvent->isExpanding(); }

QRect TrellinItemComponent::snapshotRect() const {
    if (_animationSnapshot)
        return _plinth ? _plinth->geometry() : QRect();
    return rect();
}

int TrellinItemComponent::drawBackgroundSnapshot(QPainter& g, int y) const {
    if (!_snapshot)
        return y;
    const QRectF clip = g.hasClipping() ? g.clipBoundingRect() : QRectF();
    const auto exposed = [&clip](const QRect& r) { return clip.isNull() || clip.intersects(r); };
    if (!_snapshot->isNull() && exposed(QRect(QPoint(0, y), _snapshot->size())))
        g.drawImage(0, y, *_snapshot);
    y += _snapshot->height();
    if (_animationSnapshot && !_animationSnapshot->isNull()) {
        const int w = _animationSnapshot->width();
        const int h = _animationSnapshot->height();
        // Formed in double and truncated, in this order: 29 % of 100 rows is 28 rows.
        const int v = static_cast<int>(_percent * 0.01 * h);
        // The body's bottom rows first, so it slides out from under the plinth.
        if (v > 0 && exposed(QRect(0, y, w, v)))
            g.drawImage(QRect(0, y, w, v), *_animationSnapshot, QRect(0, h - v, w, v));
        y += v;
    }
    return y;
}

void TrellinItemComponent::disableBackgroundSnapshot() {
    _snapshot.reset();
    // During a drag every component stays hidden under the drag images; the drag's end shows them.
    JTrellin* list = trellin();
    if (!list || !list->getTrellinDndListener()->isDragging())
        show();
}

void TrellinItemComponent::checkModelForChanges() {
    bool changed = false;
    bool relayout = false;
    QWidget* p = _item->getPlinth();
    if (p != _plinth) {
        release(_plinth, this);
        _plinth = p;
        adopt(p, this, true);
        if (p)
            p->lower();
        if (QWidget* initiator = _item->getDragInitiator())
            setDragInitiator(initiator);
        changed = true;
    }
    QWidget* b = _blind || _item->hasBlind() ? _item->getBlind() : nullptr;
    if (b != _blind) {
        if (!_blind && b) {
            // The item made its blind meanwhile (this component never had one); it goes into
            // the focus chain at its place by itself.
            takeUpBlind(b, _percent == 100);
            relayout = true;
        } else {
            const bool shown = _blind ? !_blind->isHidden() : _percent == 100;
            release(_blind, this);
            _blind = b;
            adopt(b, this, shown);
            if (b)
                b->raise();
            changed = true;
        }
    }
    const int h = _item->getDefaultPlinthHeight();
    if (h != _defaultPlinthHeight) {
        _defaultPlinthHeight = h;
        changed = true;
    }
    if (changed || relayout) {
        if (JTrellin* list = trellin()) {
            if (changed)
                list->focusChainChanged();
            list->revalidate();
        }
    }
}

void TrellinItemComponent::animate(int rate, int step, bool expanding) {
    if (expanding ? _percent != 0 : _percent != 100)
        return;
    // The same fold before its first tick: the percentage has not left its rest value yet.
    if (_animationTimerEvent && _animationTimerEvent->isExpanding() == expanding)
        return;
    JTrellin* list = trellin();
    if (!list)
        return;
    if (!_blind) {
        if (QWidget* b = _item->getBlind())
            takeUpBlind(b, false);
    }
    QPointer<TrellinItemComponent> self(this);
    if (_animationTimer) {
        // The last tick of the opposite fold has run but its finish has not: finish it now,
        // so that every fold ends with its blind switched and its event sent.
        finishFold(_fold);
        if (!self || trellin() != list)
            return;
    }
    // The window's own focus widget (the application's while the window is active): should the
    // window be activated while the fold hides it, Qt would pass the focus on to the next widget
    // it can see, perhaps far down the list, and the fold's end gives it back.
    _prevFocusedComponent = list->window()->focusWidget();

    // An item may have filled its body in just now: give the body its current size.
    doLayout();
    const QSize size = _blind ? _blind->size() : QSize();
    const long long area = static_cast<long long>(size.width()) * size.height();
    if (size.width() > 0 && size.height() > 0 && size.height() <= TrellinConstants::MAX_ANIMATED_BLIND_HEIGHT
        && area <= TrellinConstants::MAX_ANIMATED_BLIND_AREA) {
        startAnimatedFold(list, rate, step, expanding);
        return;
    }

    if (_blind)
        _blind->setVisible(expanding);
    _percent = expanding ? 100 : 0;
    list->revalidate();
    if (expanding) {
        list->validate();
        list->scrollRectToVisible(QRect(0, y(), TrellinConstants::SCROLL_RECT_WIDTH,
                                        (_plinth ? _plinth->height() : 0) + (_blind ? _blind->height() : 0)));
    }
    list->validate();
    list->update();
    giveFocusBack();
    list->fireTrellinItemAnimated(_item, expanding);
}

void TrellinItemComponent::startAnimatedFold(JTrellin* list, int rate, int step, bool expanding) {
    std::vector<TrellinItemComponent*> components;
    try {
        if (!list->isVisible()) {
            // Nothing of the list can be seen (the window is in the tray): the fold runs its
            // course and ends as any other, without images; it draws no frames.
            _animationSnapshot = QImage();
        } else {
            {
                ShownForImage shown(_blind);
                _animationSnapshot = ComponentUtil::componentImage(_blind);
            }
            // Images only of what can be seen: the components in view and this one, and on a
            // closing fold those a body's height below the view, which the fold pulls up into
            // it. The others keep their places and draw nothing meanwhile (the list skips their
            // height); should the view move during the fold, the list takes images of what
            // comes into it.
            const QRect view = list->visibleRect();
            // A fold that begins below the view moves nothing in it (an alarm firing further
            // down, say, before its item is scrolled into view).
            if (y() <= view.bottom()) {
                const int below = expanding ? 0 : (_animationSnapshot->isNull() ? 0 : _animationSnapshot->height());
                components = list->componentsBetween(view.top(), view.bottom() + below);
            }
            if (std::find(components.begin(), components.end(), this) == components.end())
                components.push_back(this);
            list->takeSnapshots(components);
        }
        ++_fold;
        _animationTimerEvent = new AnimationTimerEvent(this, list, this, expanding, step);
        _animationTimer = new QTimer(this);
        _animationTimer->setTimerType(Qt::PreciseTimer);
        _animationTimer->setInterval(rate);
        connect(_animationTimer, &QTimer::timeout, _animationTimerEvent, &AnimationTimerEvent::actionPerformed);
        _animationTimer->start();
    } catch (...) {
        // Never leave a half-started fold behind: it would hold its drag block and the
        // list's still images for good. The caller hears of the failure (a click's deploy
        // action reports it rather than throwing into Qt).
        stopAnimation(list);
        for (TrellinItemComponent* c : components)
            c->disableBackgroundSnapshot();
        throw;
    }
}

void TrellinItemComponent::finishFold(quint64 fold) {
    if (!_animationTimer || fold != _fold)
        return;
    JTrellin* list = trellin();
    const bool expanding = _animationTimerEvent->isExpanding();
    stopAnimation(list);
    if (list) {
        for (TrellinItemComponent* c : snapshotComponents(list))
            c->disableBackgroundSnapshot();
    }
    if (_blind)
        _blind->setVisible(expanding);
    if (!list)
        return;
    list->revalidate();
    if (expanding) {
        // Measured when it runs, after the layout that the shown blind causes.
        QPointer<TrellinItemComponent> self(this);
        QMetaObject::invokeMethod(
            list,
            [list, self] {
                if (!self || self->trellin() != list)
                    return;
                HandlerGuard::run("TrellinItemComponent: scrolling an opened item into view failed", [&] {
                    list->validate();
                    const int h = (self->_plinth ? self->_plinth->height() : 0)
                        + (self->_blind ? self->_blind->height() : 0);
                    list->scrollRectToVisible(QRect(0, self->y(), TrellinConstants::SCROLL_RECT_WIDTH, h));
                });
            },
            Qt::QueuedConnection);
    }
    giveFocusBack();
    list->fireTrellinItemAnimated(_item, expanding);
}

void TrellinItemComponent::stopAnimation(JTrellin* list) {
    if (_animationTimer) {
        _animationTimer->stop();
        delete _animationTimer;
        _animationTimer = nullptr;
    }
    if (_animationTimerEvent) {
        delete _animationTimerEvent;
        _animationTimerEvent = nullptr;
        if (list)
            list->getTrellinDndListener()->removeDragBlock();
    }
    _animationSnapshot.reset();
}

void TrellinItemComponent::giveFocusBack() {
    if (!_prevFocusedComponent)
        return;
    QWidget* w = _prevFocusedComponent;
    _prevFocusedComponent = nullptr;
    // A widget not on screen would take the focus later, when it shows up again.
    if (w->isVisible()) {
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    // It went with the body that folded shut: the list held the focus meanwhile, the title
    // of this item takes it.
    JTrellin* list = trellin();
    if (list && QApplication::focusWidget() == list)
        focusPlinth();
}

bool TrellinItemComponent::focusPlinth() {
    if (!_plinth || !_plinth->isVisible() || !_plinth->isEnabled() || !(_plinth->focusPolicy() & Qt::TabFocus))
        return false;
    _plinth->setFocus(Qt::OtherFocusReason);
    return true;
}

void TrellinItemComponent::dispose() {
    if (JTrellin* list = trellin(); list && (_animationTimerEvent || _animationSnapshot)) {
        stopAnimation(list);
        for (TrellinItemComponent* c : snapshotComponents(list)) {
            if (c != this)
                c->disableBackgroundSnapshot();
        }
    }
    releasePlinthAndBlind();
    hide();
}

void TrellinItemComponent::takeUpBlind(QWidget* blind, bool shown) {
    _blind = blind;
    adopt(blind, this, shown);
    blind->raise();
    // It joined the end of the window's focus chain: Tab goes to it right after this item's
    // plinth, as it does for a blind taken up with the component.
    QWidget* anchor = this;
    for (QWidget* w = nextInFocusChain(); w && w != this && isAncestorOf(w) && w != blind && !blind->isAncestorOf(w);
         w = w->nextInFocusChain())
        anchor = w;
    FocusChain::moveSubtreeBehind(anchor, blind);
}

void TrellinItemComponent::releasePlinthAndBlind() {
    release(_plinth, this);
    release(_blind, this);
}

QString TrellinItemComponent::toString() const { return _item->toString(); }

bool TrellinItemComponent::event(QEvent* e) {
    // Qt asks only the direct parent to lay out again when a child changes its size hint
    // or visibility; the whole list has to restack.
    if (e->type() == QEvent::LayoutRequest) {
        if (JTrellin* list = trellin())
            list->revalidate();
        return true;
    }
    return QWidget::event(e);
}
