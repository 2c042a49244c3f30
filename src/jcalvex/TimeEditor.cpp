#include "TimeEditor.h"

#include "jcalvex/InvalidTimeException.h"
#include "jcalvex/NumericValidator.h"
#include "jcalvex/PickerTexts.h"
#include "jcalvex/Selection.h"
#include "jpellowmessage/DefaultPellowRenderer.h"
#include "jpellowmessage/JPellowMessage.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <limits>

namespace {
constexpr int CALLOUT_TEXT_WIDTH = 110;
constexpr int MINUTES_PER_ENTRY = 30;

// Sets a flag for the length of a scope, also when the scope is left by an exception.
class UpdatingGuard {
public:
    explicit UpdatingGuard(bool& flag) : _flag(flag) { _flag = true; }
    ~UpdatingGuard() { _flag = false; }

private:
    bool& _flag;
};
} // namespace

class TimeEditor::SelectionChanged : public ChangeListener {
public:
    explicit SelectionChanged(TimeEditor& editor) : _editor(editor) {}
    void stateChanged(const ChangeEvent&) override {
        if (_editor._updating)
            return;
        UpdatingGuard guard(_editor._updating);
        _editor.setTime(_editor._selection->getStartTime());
    }

private:
    TimeEditor& _editor;
};

class TimeEditor::SelectionChanging : public ChangeListener {
public:
    explicit SelectionChanging(TimeEditor& editor) : _editor(editor) {}
    void stateChanged(const ChangeEvent&) override {
        if (!_editor.validateInput())
            throw InvalidTimeException();
    }

private:
    TimeEditor& _editor;
};

TimeEditor::TimeEditor(std::shared_ptr<Selection> selection, QWidget* parent)
    : QComboBox(parent), _selection(std::move(selection)) {
    setEditable(true);
    // Enter must neither add the typed text to the list nor complete it into another time.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMinimumContentsLength(5);
    setMaxVisibleItems(10);
    for (int hour = 0; hour < 24; ++hour) {
        addItem(format(HourMinute(hour, 0)));
        addItem(format(HourMinute(hour, 30)));
    }
    _changedListener = std::make_unique<SelectionChanged>(*this);
    _changingListener = std::make_unique<SelectionChanging>(*this);
    _selection->addSelectionChangedListener(_changedListener.get());
    _selection->addSelectionChangingListener(_changingListener.get());

    lineEdit()->setValidator(new NumericValidator(this));
    lineEdit()->installEventFilter(this);
    // Start from an empty text so that showing the start time below is always a change.
    lineEdit()->clear();
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { textUpdated(); });

    // Not guarded: a selection without a start time gets 00:00 at once.
    setTime(_selection->getStartTime());
}

TimeEditor::~TimeEditor() {
    _selection->removeSelectionChangedListener(_changedListener.get());
    _selection->removeSelectionChangingListener(_changingListener.get());
}

QSize TimeEditor::sizeHint() const { return QSize(60, 20).expandedTo(minimumSizeHint()); }

QLineEdit* TimeEditor::getTextComponent() const { return lineEdit(); }

int TimeEditor::safeParseInt(const QString& text) {
    if (text.isEmpty())
        return 0;
    int i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        i = 1;
        if (text.size() == 1)
            return 0;
    }
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = text[i].digitValue();
        if (digit < 0)
            return 0;
        value = value * 10 + digit;
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return 0;
    return int(value);
}

HourMinute TimeEditor::parse(const QString& t) {
    const qsizetype i = t.indexOf(u':');
    if (i > 0)
        return HourMinute(safeParseInt(t.left(i)), safeParseInt(t.mid(i + 1)));
    if (i == 0)
        return HourMinute(0, safeParseInt(t.mid(1)));
    if (t.size() > 2) {
        const QString padded = t.size() == 3 ? QStringLiteral("0") + t : t;
        return HourMinute(safeParseInt(padded.left(2)), safeParseInt(padded.mid(2)));
    }
    return HourMinute(safeParseInt(t), 0);
}

QString TimeEditor::format(const std::optional<HourMinute>& time) {
    if (!time)
        return QStringLiteral("00:00");
    return QStringLiteral("%1:%2")
        .arg(time->getHour(), 2, 10, QLatin1Char('0'))
        .arg(time->getMinute(), 2, 10, QLatin1Char('0'));
}

HourMinute TimeEditor::parseInput() const { return parse(lineEdit()->text()); }

bool TimeEditor::isInputValid() const {
    const HourMinute t = parseInput();
    return t.getHour() >= 0 && t.getHour() <= 23 && t.getMinute() >= 0 && t.getMinute() <= 59;
}

HourMinute TimeEditor::getTime() const {
    const HourMinute t = parseInput();
    const int hour = (t.getHour() >= 0 && t.getHour() <= 23) ? t.getHour() : 0;
    const int minute = (t.getMinute() >= 0 && t.getMinute() <= 59) ? t.getMinute() : 0;
    return HourMinute(hour, minute);
}

void TimeEditor::setTime(const std::optional<HourMinute>& time) {
    const QString text = format(time);
    // A list entry left current from an earlier time would be where the arrow keys and the
    // list start from.
    moveCurrentIndexTo(text);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void TimeEditor::moveCurrentIndexTo(const QString& text) {
    const int index = findText(text);
    if (index == currentIndex())
        return;
    // Moving the index rewrites the field; the field keeps its text and nobody hears of it.
    QLineEdit* field = lineEdit();
    const QString shown = field->text();
    const int cursor = field->cursorPosition();
    const QSignalBlocker blocker(field);
    setCurrentIndex(index);
    if (field->text() != shown) {
        field->setText(shown);
        field->setCursorPosition(cursor);
    }
}

void TimeEditor::showPopup() {
    // Open the list on the time the field shows, also one the user typed.
    moveCurrentIndexTo(isInputValid() ? format(getTime()) : QString());
    QComboBox::showPopup();
}

namespace {
// Enter, on the main keyboard or the keypad, without other modifiers.
bool isPlainEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

void TimeEditor::keyPressEvent(QKeyEvent* event) {
    // The drop-down itself has the focus and hands keys to its field directly, past the field's
    // event filter: Enter is handled here. It only checks the typed time: it must reach neither
    // the drop-down's own handling (which would add an entry) nor the dialog (which would
    // press a button).
    if (isPlainEnter(event)) {
        event->accept();
        checkTime();
        return;
    }
    int step = 0;
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_PageUp: step = -1; break;
        case Qt::Key_Down:
        case Qt::Key_PageDown: step = 1; break;
        default: break;
        }
    }
    if (step == 0) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    // Step to the neighbouring half hour of the time shown (the time the selection holds),
    // whatever entry the list last had current.
    const HourMinute time = getTime();
    const int minutes = time.getHour() * 60 + time.getMinute();
    const int index = step > 0 ? minutes / MINUTES_PER_ENTRY + 1
                               : (minutes + MINUTES_PER_ENTRY - 1) / MINUTES_PER_ENTRY - 1;
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

void TimeEditor::wheelEvent(QWheelEvent* event) {
    // A wheel turned over the field would silently change the chosen time.
    event->ignore();
}

bool TimeEditor::validateInput() {
    if (isInputValid()) {
        if (JPellowMessage* callout = JPellowMessage::getPellowForTarget(this))
            callout->close();
        return true;
    }
    JPellowMessage::show(this, PickerTexts::get(QStringLiteral("invalid-time")),
                         JPellowMessage::POSITION_ABOVE_TARGET_NO_OVERLAP,
                         std::make_shared<DefaultPellowRenderer>(CALLOUT_TEXT_WIDTH));
    setFocus();
    return false;
}

void TimeEditor::textUpdated() {
    if (_updating)
        return;
    UpdatingGuard guard(_updating);
    _selection->setStartTime(getTime());
}

void TimeEditor::checkTime() {
    if (validateInput())
        setTime(getTime());
}

bool TimeEditor::eventFilter(QObject* watched, QEvent* event) {
    // Enter sent to the field itself (not the user's path, see keyPressEvent) does the same.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && isPlainEnter(static_cast<QKeyEvent*>(event))) {
        checkTime();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}
