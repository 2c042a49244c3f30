#include "ItemBody.h"

#include "AlarmPopupMenuMouseListener.h"
#include "AlarmStatusLabel.h"
#include "AlarmTimeFormat.h"
#include "BodyControls.h"
#include "BodyTextArea.h"
#include "FontCheck.h"
#include "HtmlTitleButton.h"
#include "ItemWidgetConstants.h"
#include "TextAreaPopupMouseListener.h"
#include "actions/CancelAlarmAction.h"
#include "actions/CommandHost.h"
#include "actions/DeleteTodoAction.h"
#include "actions/SetAlarmAction.h"
#include "actions/SnoozeAction.h"
#include "actions/ToggleCompleteAction.h"
#include "model/AbstractTimePeriodModel.h"
#include "model/TodoItem.h"
#include "utils/HorizontalTopBorder.h"
#include "utils/core/Nls.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

ItemBody::ItemBody(std::weak_ptr<TodoItem> item, CommandHost& host, bool completedWhenMade)
    : _item(std::move(item)), _host(host), _completedWhenMade(completedWhenMade) {}

ItemBody::~ItemBody() = default;

void ItemBody::ensureBuilt() {
    if (_built)
        return;
    if (const std::shared_ptr<TodoItem> item = _item.lock())
        build(item);
}

void ItemBody::build(const std::shared_ptr<TodoItem>& item) {
    _built = true;

    _editor = new BodyTextArea(item->getText().value_or(QString()), this);
    connect(_editor, &BodyTextArea::storedTextChanged, this, [this](const QString& text) {
        if (const std::shared_ptr<TodoItem> edited = _item.lock())
            edited->textChanged(text);
    });
    _textPopup = new TextAreaPopupMouseListener(_editor, _host.getNls());
    _editor->installEventFilter(this);
    FontCheck::checkFont(_editor);

    _alarmPanel = buildAlarmPanel(item);
    _toolBar = buildToolBar(item);

    // The text in the centre; below it the tool bar above the strip. The border is the
    // body's own colour.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ItemWidgetConstants::BODY_BORDER, ItemWidgetConstants::BODY_BORDER,
                               ItemWidgetConstants::BODY_BORDER, ItemWidgetConstants::BODY_BORDER);
    layout->setSpacing(0);
    layout->addWidget(_editor, 1);
    layout->addWidget(_toolBar);
    layout->addWidget(_alarmPanel);

    _alarmPopup = new AlarmPopupMenuMouseListener(_alarmStatus, _item, _host, _setAlarmAction);
    chainFocusBehindBody();
    // The state as it stands: no refresh of the item (an overdue pending alarm must not turn
    // fired here, unannounced), no status bar, nothing marked modified.
    showAlarmState(*item);
}

QWidget* ItemBody::buildAlarmPanel(const std::shared_ptr<TodoItem>& item) {
    auto* panel = new ParchmentPanel(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(ItemWidgetConstants::STRIP_GAP, ItemWidgetConstants::STRIP_GAP,
                            ItemWidgetConstants::STRIP_GAP, ItemWidgetConstants::STRIP_GAP);
    row->setSpacing(ItemWidgetConstants::STRIP_GAP);
    row->addStretch(1);

    _snoozeAction = new SnoozeAction(item, _host, panel);
    auto* snooze = new StripButton(_snoozeAction, panel);
    FontCheck::checkFont(snooze);
    row->addWidget(snooze);

    // Preset from the delay the settings held when the item was made.
    _snoozeModel = new SnoozeDelayModel(_host.getNls(), item->getSnoozeDelay());
    _snoozeModel->setParent(panel);
    _snoozeDelay = new StripComboBox(panel);
    _snoozeDelay->setModel(_snoozeModel);
    // setModel selects the first row; no entry may be the right answer.
    _snoozeDelay->setCurrentIndex(_snoozeModel->selectedIndex());
    connect(_snoozeDelay, &QComboBox::currentIndexChanged, _snoozeModel, [model = _snoozeModel](int index) {
        if (index >= 0 && index < model->getSize())
            model->setSelectedItem(model->getElementAt(index));
        else
            model->setSelectedItem(std::nullopt);
    });
    FontCheck::checkFont(_snoozeDelay);
    // The wheel scrolls the list; it changes the delay only once the user picked the list.
    _snoozeDelay->setFocusPolicy(Qt::StrongFocus);
    _snoozeDelay->installEventFilter(this);
    row->addWidget(_snoozeDelay);

    auto* spacer = new ParchmentPanel(panel);
    spacer->setFixedSize(ItemWidgetConstants::STRIP_SPACER, ItemWidgetConstants::STRIP_SPACER);
    row->addWidget(spacer);

    _cancelAlarmAction = new CancelAlarmAction(item, _host, panel);
    auto* cancel = new StripButton(_cancelAlarmAction, panel);
    FontCheck::checkFont(cancel);
    row->addWidget(cancel);
    row->addStretch(1);
    panel->hide();
    return panel;
}

QWidget* ItemBody::buildToolBar(const std::shared_ptr<TodoItem>& item) {
    // The bar and every child of it are parchment: the buttons and the alarm line draw no
    // background of their own (the glue and the strut are gaps of the bar itself), and the
    // buttons' face, shown under the pointer, is parchment as well.
    auto* bar = new ItemToolBar(HorizontalTopBorder(ItemWidgetConstants::TOOLBAR_LINE), this);
    auto* row = new QHBoxLayout(bar);
    // Inside the line's own pixel: top 2, left 2, bottom 0, right 2.
    row->setContentsMargins(2, 2, 2, 0);
    row->setSpacing(0);

    // The picker opens below the tool bar.
    _setAlarmAction = new SetAlarmAction(item, _host, bar, bar);
    row->addWidget(new ItemToolButton(_setAlarmAction, bar));

    _alarmStatus = new AlarmStatusLabel(bar);
    _alarmStatus->setContentsMargins(4, 0, 4, 0);
    _alarmStatus->setContextMenuPolicy(Qt::PreventContextMenu);
    FontCheck::checkFont(_alarmStatus);
    row->addWidget(_alarmStatus);
    row->addStretch(1);

    _toggleCompleteAction = new ToggleCompleteAction(item, _host, bar);
    _toggleCompleteAction->showIconFor(_completedWhenMade);
    row->addWidget(new ItemToolButton(_toggleCompleteAction, bar));
    row->addSpacing(ItemWidgetConstants::TOOLBAR_STRUT);
    _deleteTodoAction = new DeleteTodoAction(item, _host, bar);
    row->addWidget(new ItemToolButton(_deleteTodoAction, bar));
    return bar;
}

void ItemBody::chainFocusBehindBody() {
    // Widgets made inside a widget that is already in a window join the end of the window's
    // tab chain: Tab from the title would skip the open body, and the strip would come before
    // the tool bar. Chain them right behind the body, in the order they are shown.
    QList<QWidget*> order{_editor};
    for (const QWidget* part : {_toolBar, _alarmPanel}) {
        for (QWidget* child : part->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->focusPolicy() != Qt::NoFocus)
                order << child;
        }
    }
    // setTabOrder takes only widgets that can have the focus: the body is one for a moment.
    const Qt::FocusPolicy own = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget* previous = this;
    for (QWidget* next : order) {
        setTabOrder(previous, next);
        previous = next;
    }
    setFocusPolicy(own);
}

void ItemBody::showAlarmState(const TodoItem& item) {
    if (!_built)
        return;
    const qint64 alarm = item.getAlarm();
    const bool completed = item.isComplete();
    const QString time = alarm != 0 ? AlarmTimeFormat::format(alarm) : _host.getNls().get(QStringLiteral("no-alarm-set"));
    _alarmStatusHtml = completed ? QStringLiteral("<html><p><strike>") + time + QStringLiteral("</strike></p></html>")
                                 : QStringLiteral("<html><p>") + time + QStringLiteral("</p></html>");
    _alarmStatus->setHtml(HtmlTitleButton::displayForm(_alarmStatusHtml));
    _alarmPanel->setVisible(item.isAlarmTriggered());
    _setAlarmAction->setEnabled(!completed);
}

std::optional<int> ItemBody::selectedSnoozeDelay() const {
    if (!_snoozeDelay)
        return std::nullopt;
    const int index = _snoozeDelay->currentIndex();
    if (index < 0 || index >= _snoozeModel->getSize())
        return std::nullopt;
    return _snoozeModel->getElementAt(index).getSeconds();
}

void ItemBody::focusEditor() {
    ensureBuilt();
    if (!_editor)
        return;
    if (_editor->isVisible()) {
        _focusWhenShown = false;
        _editor->setFocus(Qt::OtherFocusReason);
    } else {
        // Folded or still folding: a hidden widget cannot take the focus, and the fold hands
        // the focus back to its previous owner when it finishes.
        _focusWhenShown = true;
    }
}

void ItemBody::focusWhenShown() {
    QPointer<ItemBody> self(this);
    // Queued: behind the end of the fold that shows the body.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->_focusWhenShown && self->_editor && self->_editor->isVisible()) {
                self->_focusWhenShown = false;
                self->_editor->setFocus(Qt::OtherFocusReason);
            }
        },
        Qt::QueuedConnection);
}

QSize ItemBody::sizeHint() const {
    const QLayout* l = layout();
    if (!l)
        return QSize(0, 0);
    int w = width();
    if (w <= 0 && parentWidget())
        w = parentWidget()->width();
    if (w > 0 && l->hasHeightForWidth())
        return QSize(w, l->totalHeightForWidth(w));
    return l->totalSizeHint();
}

void ItemBody::paintEvent(QPaintEvent* event) {
    // The body's own colour shows in its border, around its parts. Painted rather than set in
    // its palette, which every widget inside would copy.
    if (!_built)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), ItemWidgetConstants::PARCHMENT);
}

bool ItemBody::event(QEvent* event) {
    // Shown without being filled in first (the list then folds it open at once): fill in now.
    if (event->type() == QEvent::Show)
        ensureBuilt();
    return QWidget::event(event);
}

bool ItemBody::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _editor && event->type() == QEvent::Show && _focusWhenShown)
        focusWhenShown();
    if (watched == _snoozeDelay && event->type() == QEvent::Wheel && !_snoozeDelay->hasFocus()) {
        // Handed on to the enclosing widgets, so the list scrolls.
        if (QWidget* parent = _snoozeDelay->parentWidget())
            QCoreApplication::sendEvent(parent, event);
        return true;
    }
    return false;
}
