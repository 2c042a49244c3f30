#include "JCalvexPicker.h"

#include "jcalvex/Background.h"
#include "jcalvex/DatePanel.h"
#include "jcalvex/Footer.h"
#include "jcalvex/Header.h"
#include "jcalvex/PickerPlacement.h"
#include "jcalvex/Selection.h"
#include "jcalvex/View.h"
#include "jpellowmessage/TargetFollower.h"

#include <QCloseEvent>
#include <QHash>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
// One open picker per target, GUI thread only.
QHash<QWidget*, QPointer<JCalvexPicker>>& activePickers() {
    static QHash<QWidget*, QPointer<JCalvexPicker>> pickers;
    return pickers;
}
} // namespace

QWidget* JCalvexPicker::frameOf(QWidget* target) {
    // Like a window's owner, a dialog's parent continues the walk. Only an application main
    // window is a frame, with or without a title bar: a dialog, a tool window, a pop-up or a
    // bare widget standing alone as a window is not.
    for (QWidget* w = target ? target->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (w->isWindow() && qobject_cast<QMainWindow*>(w))
            return w;
    }
    return nullptr;
}

std::unique_ptr<JCalvexPicker> JCalvexPicker::show(QWidget* target, std::shared_ptr<Selection> selection,
                                                   int position, bool withTime) {
    if (JCalvexPicker* old = getPickerForTarget(target))
        old->close();
    QWidget* owner = frameOf(target);
    if (!owner)
        throw std::logic_error("Cannot show a JCalvexPicker as target has not been added to frame.");
    QPointer<JCalvexPicker> picker = new JCalvexPicker(owner, target, std::move(selection), position, withTime);
    activePickers().insert(target, picker.data());
    picker->exec();
    if (!picker)
        return nullptr; // its owner was destroyed while it was open
    picker->close();
    // From here on the caller owns it, not the owner window.
    picker->setParent(nullptr);
    return std::unique_ptr<JCalvexPicker>(picker.data());
}

std::optional<qint64> JCalvexPicker::showSingleSelection(QWidget* target, std::optional<qint64> instant,
                                                         int position) {
    const auto picker = show(target, std::make_shared<Selection>(instant), position, false);
    return picker && picker->wasDialogAccepted() ? picker->getDate() : std::nullopt;
}

std::optional<qint64> JCalvexPicker::showSingleSelectionWithTime(QWidget* target, std::optional<qint64> instant,
                                                                 int position) {
    const auto picker = show(target, std::make_shared<Selection>(instant), position, true);
    return picker && picker->wasDialogAccepted() ? picker->getDate() : std::nullopt;
}

std::optional<Calvex> JCalvexPicker::showRangeSelection(QWidget* target, std::optional<Calvex> range,
                                                        int position) {
    const auto picker = show(target, std::make_shared<Selection>(range), position, false);
    return picker && picker->wasDialogAccepted() ? std::optional<Calvex>(picker->getCalvex()) : std::nullopt;
}

std::optional<Calvex> JCalvexPicker::showRangeSelectionWithTime(QWidget* target, std::optional<Calvex> range,
                                                                int position) {
    const auto picker = show(target, std::make_shared<Selection>(range), position, true);
    return picker && picker->wasDialogAccepted() ? std::optional<Calvex>(picker->getCalvex()) : std::nullopt;
}

JCalvexPicker* JCalvexPicker::getPickerForTarget(QWidget* target) { return activePickers().value(target); }

JCalvexPicker::JCalvexPicker(QWidget* owner, QWidget* target, std::shared_ptr<Selection> selection, int position,
                             bool withTime)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), _target(target), _targetKey(target),
      _position(position), _selection(std::move(selection)) {
    setModal(true);
    setFixedSize(WIDTH, HEIGHT);
    _view = std::make_unique<View>(_selection->getStartDate());

    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    _background = new Background(this);
    auto* background = _background;
    content->addWidget(background);

    auto* column = new QVBoxLayout(background);
    // Inside the background's one-pixel frame.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    _header = new Header(*_view, _selection, background);
    _datePanel = new DatePanel(_view.get(), nullptr, _selection, withTime, background);
    _footer = new Footer(*_view, _selection, withTime, background);
    column->addWidget(_header);
    column->addWidget(_datePanel, 1, Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(_footer);

    updateLocation();

    _footer->addOkButtonListener([this] {
        if (_footer->checkTime()) {
            _wasDialogAccepted = true;
            close();
        }
    });
    _footer->addCancelButtonListener([this] {
        _wasDialogAccepted = false;
        close();
    });

    _follower = new TargetFollower(
        target,
        [this] {
            updateLocation();
            update();
        },
        [this] { close(); }, this);
}

JCalvexPicker::~JCalvexPicker() {
    if (_follower)
        _follower->stop();
    unregister();
    // The header, grid and footer listen to the view, which goes with this object's members.
    delete _background;
}

void JCalvexPicker::unregister() {
    auto& pickers = activePickers();
    auto it = pickers.find(_targetKey);
    // A newer picker for the same target may own the entry by now.
    if (it != pickers.end() && (it.value() == this || it.value().isNull()))
        pickers.erase(it);
}

void JCalvexPicker::close() {
    if (_closed)
        return;
    _closed = true;
    if (_follower)
        _follower->stop();
    unregister();
    // Ends the modal wait; the entry point still reads the result afterwards.
    done(_wasDialogAccepted ? Accepted : Rejected);
}

void JCalvexPicker::closeEvent(QCloseEvent* event) {
    // A close request from the window system ends the wait without accepting.
    event->accept();
    close();
}

void JCalvexPicker::reject() {
    // Escape: the undecorated dialog has no close box, so this is the keyboard way out.
    _wasDialogAccepted = false;
    close();
}

bool JCalvexPicker::checkTime() { return _footer->checkTime(); }

Calvex JCalvexPicker::getCalvex() const {
    const auto start = _selection->getStartDate();
    const auto end = _selection->getEndDate();
    if (start && end && *start > *end)
        return Calvex(end, start);
    return Calvex(start, end);
}

std::optional<qint64> JCalvexPicker::getDate() const { return _selection->getStartDate(); }

int JCalvexPicker::calculateXOffset() const {
    return _target ? PickerPlacement::xOffset(_position, _target->size(), size()) : 0;
}

int JCalvexPicker::calculateYOffset() const {
    return _target ? PickerPlacement::yOffset(_position, _target->size(), size()) : 0;
}

void JCalvexPicker::updateLocation() {
    if (!_target)
        return;
    // The usable area of the target's own screen, so a picker stays on the monitor its target is on.
    QScreen* screen = _target->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), QSize(1 << 20, 1 << 20));
    const QRect target(_target->mapToGlobal(QPoint(0, 0)), _target->size());
    move(PickerPlacement::place(_position, target, size(), available));
}
