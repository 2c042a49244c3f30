/*
 * Builds the picker's bottom bar and keeps its enabled states in step with the shared selection.
 * The constructor registers as a selection listener and the destructor unregisters, so the
 * selection must outlive the footer. On each selection change, stateChanged enables OK by the
 * selection's validity and the time editor by a chosen start. OK and Cancel only forward clicks to
 * listeners the picker adds, and an event filter on the clock image moves focus into the time
 * editor.
 */
#include "Footer.h"

#include "jcalvex/PickerTexts.h"
#include "jcalvex/Selection.h"
#include "jcalvex/TimeEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QtDebug>

namespace {
// A function-local static, so setClockImagePath changes the path that every later footer reads,
// while footers already built keep the pixmap they loaded.
QString& clockImage() {
    static QString path = QStringLiteral(":/clock_icon.png");
    return path;
}

// Buttons sized to their text: the style's dialog-button minimum width would not leave the
// 237 px wide bar room for the time editor.
QPushButton* makeButton(const QString& text, int extraPadding, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Enter in the time field must not press a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFlat(false);
    const int textWidth = button->fontMetrics().horizontalAdvance(text);
    // Text width plus 10 px on each side plus the extra padding on each side: a 20 px text with
    // OK's padding of 8 gets 20 + 20 + 16 = 56 px.
    button->setFixedWidth(textWidth + 2 * 10 + 2 * extraPadding);
    return button;
}
} // namespace

Footer::Footer(View& /*view*/, std::shared_ptr<Selection> selection, bool withTime, QWidget* parent)
    : QWidget(parent), _selection(std::move(selection)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    _selection->addSelectionChangedListener(this);

    _okButton = makeButton(PickerTexts::get(QStringLiteral("okButton")), OK_EXTRA_PADDING, this);
    _okButton->setEnabled(_selection->isValid());
    _cancelButton = makeButton(PickerTexts::get(QStringLiteral("cancelButton")), 0, this);

    if (withTime) {
        _timeEditor = new TimeEditor(_selection, this);
        // Disabled until the selection has a start, the same rule that stateChanged applies later.
        _timeEditor->setEnabled(_selection->getStart().has_value());
        const QPixmap clock(clockImage());
        // A missing image only logs a warning and leaves the label out; the time editor is still
        // added, and there is no clock to click.
        if (clock.isNull()) {
            qWarning("Cannot read the clock image %s", qPrintable(clockImage()));
        } else {
            _clockLabel = new QLabel(this);
            _clockLabel->setPixmap(clock);
            _clockLabel->setContentsMargins(0, 0, CLOCK_GAP, 0);
            // Lets eventFilter catch button releases on the label, which has no click signal of
            // its own.
            _clockLabel->installEventFilter(this);
            row->addWidget(_clockLabel);
        }
        row->addWidget(_timeEditor);
    }
    row->addStretch(1);
    row->addWidget(_cancelButton);
    row->addSpacing(BUTTON_GAP);
    row->addWidget(_okButton);
}

void Footer::setClockImagePath(const QString& path) { clockImage() = path; }

QString Footer::clockImagePath() { return clockImage(); }

Footer::~Footer() { _selection->removeSelectionChangedListener(this); }

void Footer::addOkButtonListener(std::function<void()> listener) {
    connect(_okButton, &QPushButton::clicked, this, [listener = std::move(listener)] { listener(); });
}

void Footer::addCancelButtonListener(std::function<void()> listener) {
    connect(_cancelButton, &QPushButton::clicked, this, [listener = std::move(listener)] { listener(); });
}

bool Footer::checkTime() { return !_timeEditor || _timeEditor->validateInput(); }

void Footer::stateChanged(const ChangeEvent&) {
    _okButton->setEnabled(_selection->isValid());
    // The editor reports its first start time while it is still being built.
    if (_timeEditor)
        _timeEditor->setEnabled(_selection->getStart().has_value());
}

void Footer::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setOpacity(0.15);
    g.fillRect(rect(), QColor(64, 64, 64));
    g.setOpacity(1.0);
    g.setPen(QColor(128, 128, 128));
    g.drawLine(0, 0, width(), 0);
}

bool Footer::eventFilter(QObject* watched, QEvent* event) {
    // Consumes the release and selects the whole text, so typing after a click on the clock
    // replaces the old time.
    if (watched == _clockLabel && event->type() == QEvent::MouseButtonRelease && _timeEditor) {
        _timeEditor->getTextComponent()->selectAll();
        _timeEditor->setFocus();
        _timeEditor->getTextComponent()->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
