#include "JPellowMessage.h"

#include "jpellowmessage/DefaultPellowRenderer.h"
#include "jpellowmessage/TargetFollower.h"

#include <QCloseEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <stdexcept>

namespace {
// One open callout per target, GUI thread only.
QHash<QWidget*, QPointer<JPellowMessage>>& activePellows() {
    static QHash<QWidget*, QPointer<JPellowMessage>> pellows;
    return pellows;
}

QWidget* ownerWindowOf(QWidget* target) {
    if (!target || !target->parentWidget())
        return nullptr;
    return target->parentWidget()->window();
}
} // namespace

JPellowMessage* JPellowMessage::show(QWidget* target, const QString& message) {
    return show(target, message, POSITION_BELOW_TARGET);
}

JPellowMessage* JPellowMessage::show(QWidget* target, const QString& message, int position) {
    return show(target, message, position, std::make_shared<DefaultPellowRenderer>());
}

JPellowMessage* JPellowMessage::show(QWidget* target, const QString& message, int position,
                                     const QColor& background) {
    return show(target, message, position, std::make_shared<DefaultPellowRenderer>(background));
}

JPellowMessage* JPellowMessage::show(QWidget* target, const QString& message, int position,
                                     std::shared_ptr<const PellowRenderer> renderer) {
    if (JPellowMessage* old = getPellowForTarget(target))
        old->close();
    QWidget* owner = ownerWindowOf(target);
    if (!owner)
        throw std::logic_error("Cannot show a JPellowMessage as target has not been added to window.");
    auto* pellow = new JPellowMessage(owner, target, message, position, std::move(renderer));
    activePellows().insert(target, pellow);
    pellow->QWidget::show();
    pellow->raise();
    return pellow;
}

JPellowMessage* JPellowMessage::getPellowForTarget(QWidget* target) {
    return activePellows().value(target);
}

JPellowMessage::JPellowMessage(QWidget* owner, QWidget* target, const QString& message, int position,
                               std::shared_ptr<const PellowRenderer> renderer)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint |
                         Qt::WindowDoesNotAcceptFocus),
      _renderer(std::move(renderer)), _target(target), _targetKey(target), _message(message), _window(owner),
      _position(position) {
    // The target (a text field being typed into) keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    QSize size = _renderer->getSize(_message, _position);
    // A bubble larger than the screen is never seen whole, and its window would take memory
    // in proportion to the text (half a megabyte of text took a quarter of a gigabyte).
    if (const QScreen* screen = target->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(SHADOW_DEPTH, SHADOW_DEPTH));
    _backgroundColor = _renderer->getBackgroundColor();
    _outline = _renderer->getOutline(size.width(), size.height(), _position);
    setFixedSize(size.width() + SHADOW_DEPTH, size.height() + SHADOW_DEPTH);
    updateLocation();
    _follower = new TargetFollower(
        target,
        [this] {
            updateLocation();
            update();
        },
        [this] { close(); }, this);
}

JPellowMessage::~JPellowMessage() {
    if (_follower)
        _follower->stop();
    unregister();
}

void JPellowMessage::unregister() {
    auto& pellows = activePellows();
    auto it = pellows.find(_targetKey);
    // A newer callout may own the entry by now; only this callout's entry goes.
    if (it != pellows.end() && (it.value() == this || it.value().isNull()))
        pellows.erase(it);
}

void JPellowMessage::close() {
    if (_closed)
        return;
    _closed = true;
    if (_follower)
        _follower->stop();
    unregister();
    hide();
    // A close may come from inside an event handler of this window or of the target.
    deleteLater();
}

void JPellowMessage::closeEvent(QCloseEvent* event) {
    // A close through the window system or QWidget::close must keep the registry right too.
    event->accept();
    close();
}

int JPellowMessage::calculateYOffset() const {
    const int d = (_position == POSITION_BELOW_TARGET_NO_OVERLAP || _position == POSITION_ABOVE_TARGET_NO_OVERLAP)
                      ? EXTRA_Y_OFFSET_FROM_TARGET
                      : -EXTRA_Y_OFFSET_FROM_TARGET;
    if (_position == POSITION_BELOW_TARGET || _position == POSITION_BELOW_TARGET_NO_OVERLAP)
        return (_target ? _target->height() : 0) + d;
    return -height() - d + SHADOW_DEPTH;
}

void JPellowMessage::updateLocation() {
    if (!_target)
        return;
    const QPoint topLeft = _target->mapToGlobal(QPoint(0, 0));
    move(topLeft.x() + EXTRA_X_OFFSET_FROM_TARGET, topLeft.y() + calculateYOffset());
}

void JPellowMessage::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // The window is opaque: what lies outside the bubble shows the owner's content under it,
    // and the owner's plain colour where the window reaches past the owner.
    if (_window) {
        g.fillRect(rect(), _window->palette().color(QPalette::Window));
        if (_target) {
            const QPoint p = _window->mapFromGlobal(_target->mapToGlobal(QPoint(0, 0)));
            g.save();
            g.translate(-(p.x() + EXTRA_X_OFFSET_FROM_TARGET), -(p.y() + calculateYOffset()));
            _window->render(&g, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
            g.restore();
        }
    }
    g.setRenderHint(QPainter::Antialiasing, true);
    g.save();
    g.translate(SHADOW_DEPTH, SHADOW_DEPTH);
    g.setOpacity(SHADOW_TRANSPARENCY);
    g.fillPath(_outline, Qt::black);
    g.restore();
    g.fillPath(_outline, _backgroundColor);
    g.strokePath(_outline, QPen(Qt::black, 1));
    g.setRenderHint(QPainter::Antialiasing, false);
    _renderer->renderText(g, _message, width(), height(), _position);
}

void JPellowMessage::mousePressEvent(QMouseEvent* event) {
    _pressPoint = event->position().toPoint();
    _pressButton = event->button();
    event->accept();
}

void JPellowMessage::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool click = event->button() == _pressButton && event->position().toPoint() == _pressPoint;
    _pressButton = Qt::NoButton;
    if (click && _outline.contains(event->position()))
        close();
}
