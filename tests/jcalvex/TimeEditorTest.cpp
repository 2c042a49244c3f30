/*
 * Tests for the half-hour time drop-down `TimeEditor`, its `NumericValidator`, and the `Footer`
 * that holds the editor, a clock label and OK/Cancel buttons. Some tests parse and validate text
 * directly. The others use a fixture that shows a real dialog and focuses the editor, so simulated
 * keys go through the same focus path as a user's. Together they check that typing, list choices
 * and outside changes keep the editor text and the selection's start time in step without
 * notification loops. They also check that an invalid time raises a callout.
 */
#include "jcalvex/Footer.h"
#include "jcalvex/NumericValidator.h"
#include "jcalvex/Selection.h"
#include "jcalvex/TimeEditor.h"
#include "jcalvex/View.h"
#include "jpellowmessage/JPellowMessage.h"

#include "CalvexTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace calvextest;
using testsupport::waitUntil;

namespace {

// Counts notifications to show that an outside time change reaches listeners exactly once, with no
// echo back from the editor.
class CountingListener : public ChangeListener {
public:
    void stateChanged(const ChangeEvent&) override { ++count; }
    int count = 0;
};

// A shown dialog holding a footer with the time editor, like the picker's.
class FooterFixture : public ::testing::Test {
protected:
    // The selection must exist before the footer is built. The dialog must be exposed before the
    // editor is read. Only an enabled editor, which needs a start day, is activated and focused,
    // and the fixture waits for the focus because `type` and `press` send keys to whatever widget
    // has it.
    void build(std::optional<qint64> instant, bool withTime = true) {
        selection = std::make_shared<Selection>(instant);
        dialog = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(dialog.get());
        footer = new Footer(view, selection, withTime, dialog.get());
        layout->addWidget(footer);
        dialog->setGeometry(100, 300, 300, 60);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        editor = footer->getTimeEditor();
        if (editor && editor->isEnabled()) {
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
            editor->setFocus();
            ASSERT_TRUE(waitUntil([this] { return editor->hasFocus(); }));
        }
    }

    // The footer and editor are children of the dialog, so resetting it destroys them. Posted
    // deferred deletions are then run, so objects queued for deletion are gone before the next
    // test.
    void TearDown() override {
        dialog.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Keys go where the user's keys go: to the focus widget (the drop-down, not its field).
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Selecting all first makes the typed text replace the field's contents instead of adding to
    // them.
    void type(const QString& text) {
        editor->getTextComponent()->selectAll();
        QTest::keyClicks(focused(), text);
    }
    void press(Qt::Key key) { QTest::keyClick(focused(), key); }

    // Epoch 0 is an arbitrary month; these tests only look at the footer's time handling.
    View view{std::optional<qint64>(0)};
    std::shared_ptr<Selection> selection;
    std::unique_ptr<QDialog> dialog;
    Footer* footer = nullptr;
    TimeEditor* editor = nullptr;
};

} // namespace

TEST(TimeEditorParse, ReadsTypedTimes) {
    struct Case {
        const char16_t* text;
        HourMinute parsed;
        bool valid;
        HourMinute time;
    };
    // Without a colon, one or two digits are hours ("7" is 7:00, "99" is 99:00). Longer runs split
    // as "930" into 9:30, "1230" into 12:30 and "12345" into 12 and 345. With colons, empty parts
    // count as 0 and a third part is dropped. An hour above 23 or a minute above 59 makes the
    // input invalid, and `getTime` then zeroes only the part that is out of range: "12:60" gives
    // 12:00 and "25:00" gives 00:00.
    const Case cases[] = {
        {u"930", {9, 30}, true, {9, 30}},       {u"1230", {12, 30}, true, {12, 30}},
        {u"12345", {12, 345}, false, {12, 0}},  {u"7", {7, 0}, true, {7, 0}},
        {u"", {0, 0}, true, {0, 0}},            {u":", {0, 0}, true, {0, 0}},
        {u":5", {0, 5}, true, {0, 5}},          {u"1:2:3", {1, 0}, true, {1, 0}},
        {u"25:00", {25, 0}, false, {0, 0}},     {u"12:60", {12, 60}, false, {12, 0}},
        {u"12:59", {12, 59}, true, {12, 59}},   {u"0:0", {0, 0}, true, {0, 0}},
        {u"99", {99, 0}, false, {0, 0}},        {u"::", {0, 0}, true, {0, 0}},
        {u"\u0669:\u0663\u0660", {9, 30}, true, {9, 30}}, // Arabic-Indic digits
        {u"99:99", {99, 99}, false, {0, 0}},
    };
    auto selection = std::make_shared<Selection>(std::optional<qint64>(0));
    QWidget host;
    auto* editor = new TimeEditor(selection, &host);
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(TimeEditor::parse(text), c.parsed);
        editor->getTextComponent()->setText(text);
        EXPECT_EQ(editor->parseInput(), c.parsed);
        EXPECT_EQ(editor->isInputValid(), c.valid);
        EXPECT_EQ(editor->getTime(), c.time);
    }
    // Out-of-range or non-digit text parses as 0 rather than failing.
    EXPECT_EQ(TimeEditor::safeParseInt(QStringLiteral("99999999999")), 0);
    EXPECT_EQ(TimeEditor::safeParseInt(QStringLiteral("x1")), 0);
}

// Each insert is a paste that is kept whole or refused whole, depending on whether the resulting
// text still fits the form. "12" plus ":" gives "12:" and is accepted, while "1" plus "23:45"
// gives "123:45" and is refused. Deleting a character is allowed even when it leaves a partial
// time such as "12:3".
TEST(TimeEditorValidator, RefusesWholeEditsThatBreakTheForm) {
    struct Case {
        const char* before;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {{"12:30", "1", false}, {"", "a", false}, {"12", ":", true},
                          {"", "12:3x", false},  {"", "1234", true}, {"1", "23:45", false}};
    QLineEdit field;
    field.setValidator(new NumericValidator(&field));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + "+" + c.typed);
        field.setText(QString::fromLatin1(c.before));
        field.end(false);
        field.insert(QString::fromLatin1(c.typed)); // a paste: all or nothing
        EXPECT_EQ(field.text(), c.accepted ? QString::fromLatin1(c.before) + QString::fromLatin1(c.typed)
                                           : QString::fromLatin1(c.before));
    }
    field.setText(QStringLiteral("12:30"));
    field.end(false);
    field.backspace();
    EXPECT_EQ(field.text(), "12:3");
}

// Building an editor for a start day with no time writes 00:00 into the selection. The list holds
// 48 half-hour entries, so index 19 is 9 × 2 + 1, which is 09:30.
TEST_F(FooterFixture, BuildingWritesTheStartTimeBack) {
    build(std::nullopt);
    selection->setStart(YearMonthDay(2006, 5, 14));
    auto withoutTime = std::make_shared<Selection>(std::optional<qint64>());
    withoutTime->setStart(YearMonthDay(2006, 5, 14));
    QWidget host;
    auto* fresh = new TimeEditor(withoutTime, &host);
    EXPECT_EQ(withoutTime->getStartTime(), HourMinute(0, 0));
    EXPECT_EQ(fresh->getTextComponent()->text(), "00:00");
    EXPECT_EQ(fresh->count(), 48);
    EXPECT_EQ(fresh->itemText(0), "00:00");
    EXPECT_EQ(fresh->itemText(19), "09:30");
    EXPECT_EQ(fresh->itemText(47), "23:30");
}

// Typing "7" sets the start time to 7:00 at once. Enter only reformats the text to "07:00": it
// adds no list entry and presses neither footer button. An invalid "25:00" still writes 0:00 into
// the selection, following `getTime`, while the text stays as typed.
TEST_F(FooterFixture, TypingEditsTheStartTimeLive) {
    build(localMs(2006, 6, 14, 9, 17));
    int ok = 0;
    int cancel = 0;
    footer->addOkButtonListener([&] { ++ok; });
    footer->addCancelButtonListener([&] { ++cancel; });
    EXPECT_EQ(editor->getTextComponent()->text(), "09:17");
    type(QStringLiteral("7"));
    EXPECT_EQ(selection->getStartTime(), HourMinute(7, 0));
    press(Qt::Key_Return);
    EXPECT_EQ(editor->getTextComponent()->text(), "07:00");
    EXPECT_EQ(selection->getStartTime(), HourMinute(7, 0));
    EXPECT_EQ(editor->count(), 48); // Enter added no entry
    EXPECT_TRUE(dialog->isVisible()); // and pressed no button
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(cancel, 0);

    type(QStringLiteral("25:00"));
    EXPECT_EQ(selection->getStartTime(), HourMinute(0, 0));
    EXPECT_EQ(editor->getTextComponent()->text(), "25:00");
}

// The callout is 110 wide plus 32 for the renderer's margins (see the renderer's size test) plus
// 4. Typing a valid time does not close it; only a check on Enter does. Enter on an invalid time
// keeps both the text and the callout.
TEST_F(FooterFixture, InvalidTimeShowsTheCalloutUntilAValidCheck) {
    build(localMs(2006, 6, 14, 9, 17));
    type(QStringLiteral("25:00"));
    EXPECT_FALSE(footer->checkTime());
    JPellowMessage* callout = JPellowMessage::getPellowForTarget(editor);
    ASSERT_NE(callout, nullptr);
    EXPECT_EQ(callout->getMessage(), "Please enter a valid time.");
    EXPECT_EQ(callout->getPosition(), JPellowMessage::POSITION_ABOVE_TARGET_NO_OVERLAP);
    EXPECT_EQ(callout->width(), 110 + 32 + 4);
    // Its bubble ends 2 px above the field.
    EXPECT_EQ(callout->pos().y() + callout->height() - 4, editor->mapToGlobal(QPoint(0, 0)).y() - 2);

    // Typing a valid time alone leaves it; Enter checks and closes it.
    type(QStringLiteral("23:00"));
    EXPECT_EQ(JPellowMessage::getPellowForTarget(editor), callout);
    press(Qt::Key_Return);
    EXPECT_EQ(JPellowMessage::getPellowForTarget(editor), nullptr);
    EXPECT_EQ(editor->getTextComponent()->text(), "23:00");
    EXPECT_EQ(selection->getStartTime(), HourMinute(23, 0));

    // Enter on an invalid time shows it and changes nothing.
    type(QStringLiteral("12:60"));
    press(Qt::Key_Enter);
    EXPECT_NE(JPellowMessage::getPellowForTarget(editor), nullptr);
    EXPECT_EQ(editor->getTextComponent()->text(), "12:60");
}

// Choosing a list entry writes its time into the selection. An outside `setStartTime` updates the
// text, and the single count shows that the editor's reaction did not write the time back and
// notify again. 06:05 is not a list entry but is still shown.
TEST_F(FooterFixture, ListEntriesAndOutsideChangesMeetWithoutALoop) {
    build(localMs(2006, 6, 14, 9, 17));
    editor->setCurrentIndex(editor->findText(QStringLiteral("14:30")));
    EXPECT_EQ(selection->getStartTime(), HourMinute(14, 30));

    CountingListener counter;
    selection->addSelectionChangedListener(&counter);
    selection->setStartTime(HourMinute(15, 0));
    EXPECT_EQ(editor->getTextComponent()->text(), "15:00");
    EXPECT_EQ(selection->getStartTime(), HourMinute(15, 0));
    EXPECT_EQ(counter.count, 1);
    selection->setStartTime(HourMinute(6, 5));
    EXPECT_EQ(editor->getTextComponent()->text(), "06:05");
    selection->removeSelectionChangedListener(&counter);
}

// With no start day, OK and the editor stay disabled until a day is set. Neither button is an
// auto-default, which is why Enter in the time field presses neither.
TEST_F(FooterFixture, OkAndEditorFollowTheSelection) {
    build(std::nullopt);
    EXPECT_FALSE(footer->getOkButton()->isEnabled());
    EXPECT_FALSE(editor->isEnabled());
    selection->setStart(YearMonthDay(2006, 5, 14));
    EXPECT_TRUE(footer->getOkButton()->isEnabled());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(footer->getOkButton()->text(), "OK");
    EXPECT_EQ(footer->getCancelButton()->text(), "Cancel");
    EXPECT_FALSE(footer->getOkButton()->autoDefault());
    EXPECT_FALSE(footer->getCancelButton()->autoDefault());

    int ok = 0;
    int cancel = 0;
    footer->addOkButtonListener([&] { ++ok; });
    footer->addCancelButtonListener([&] { ++cancel; });
    footer->getOkButton()->click();
    footer->getCancelButton()->click();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 1);
}

// Without a time part there is nothing to check, so `checkTime` passes. Neither the clock label
// nor any other label is created.
TEST_F(FooterFixture, WithoutTimeThereIsNoEditorAndTimeIsAlwaysFine) {
    build(localMs(2006, 6, 14, 9, 17), false);
    EXPECT_EQ(editor, nullptr);
    EXPECT_EQ(footer->getClockLabel(), nullptr);
    EXPECT_TRUE(footer->checkTime());
    EXPECT_TRUE(footer->findChildren<QLabel*>().isEmpty());
}

// The clock sits to the left of the field. Clicking it selects the whole shown time and moves
// focus into the field. Focus is first parked on Cancel and the selection cleared, so both results
// come from the click.
TEST_F(FooterFixture, ClockLabelSelectsTheTimeAndFocusesTheField) {
    ASSERT_EQ(Footer::clockImagePath(), ":/clock_icon.png");
    ASSERT_FALSE(QPixmap(Footer::clockImagePath()).isNull()) << "the clock image is not built in";
    build(localMs(2006, 6, 14, 9, 17));
    QLabel* clock = footer->getClockLabel();
    ASSERT_NE(clock, nullptr);
    EXPECT_LT(clock->geometry().right(), editor->geometry().left());
    // Focus starts elsewhere, so the click is what moves it.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    footer->getCancelButton()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return footer->getCancelButton()->hasFocus(); }));
    editor->getTextComponent()->deselect();
    QTest::mouseClick(clock, Qt::LeftButton);
    EXPECT_EQ(editor->getTextComponent()->selectedText(), "09:17");
    EXPECT_TRUE(waitUntil([&] { return editor->getTextComponent()->hasFocus(); }));
}

// The wheel must not change the time over either widget. Arrows step from the shown text, not from
// the stale current entry 02:00. Down goes to the next half hour strictly after it (07:00 goes to
// 07:30) and Up to the one strictly before (15:00 goes to 14:30, 09:17 to 09:00), and PageUp acts
// like Up. When no entry lies beyond the shown time, as for 23:45 Down or 0:00 Up, the text stays
// as shown.
TEST_F(FooterFixture, ArrowsStepFromTheShownTimeAndTheWheelChangesNothing) {
    build(localMs(2006, 6, 14, 9, 17));
    QLineEdit* field = editor->getTextComponent();
    // No list entry shows 09:17, so none is current.
    EXPECT_EQ(editor->currentIndex(), -1);

    // One notch either way, over the drop-down and over its field.
    for (QWidget* over : {static_cast<QWidget*>(editor), static_cast<QWidget*>(field)}) {
        for (int delta : {-120, 120}) {
            const QPointF at(over->width() / 2.0, over->height() / 2.0);
            QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(over, &wheel);
            EXPECT_EQ(field->text(), "09:17");
            EXPECT_EQ(selection->getStartTime(), HourMinute(9, 17));
        }
    }

    struct Case {
        bool typed; // else shown through the selection
        const char* shown;
        Qt::Key key;
        const char* expected;
    };
    const Case cases[] = {
        {false, "09:17", Qt::Key_Down, "09:30"}, {false, "09:17", Qt::Key_Up, "09:00"},
        {false, "15:00", Qt::Key_Down, "15:30"}, {false, "15:00", Qt::Key_Up, "14:30"},
        {true, "07:15", Qt::Key_Down, "07:30"},  {true, "07:15", Qt::Key_Up, "07:00"},
        {true, "7", Qt::Key_Down, "07:30"},      {true, "715", Qt::Key_PageUp, "07:00"},
        {true, "23:30", Qt::Key_Down, "23:30"},  {true, "0:00", Qt::Key_Up, "0:00"},
        {true, "23:45", Qt::Key_Down, "23:45"},  {true, "00:10", Qt::Key_Up, "00:00"},
    };
    const int stale = editor->findText(QStringLiteral("02:00"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " key " + std::to_string(c.key));
        const QString shown = QString::fromLatin1(c.shown);
        // An entry of another time was current before this time was shown.
        editor->setCurrentIndex(stale);
        if (c.typed) {
            type(shown);
        } else {
            selection->setStartTime(TimeEditor::parse(shown));
            // A time set through the selection that matches an entry makes that entry current.
            EXPECT_EQ(editor->currentIndex(), editor->findText(shown));
        }
        EXPECT_EQ(field->text(), shown);
        press(c.key);
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(selection->getStartTime(), TimeEditor::parse(QString::fromLatin1(c.expected)));
    }

    // The list opens on a typed time too, and opening it leaves the text alone.
    for (const auto& [typed, entry] : {std::pair{"7:00", "07:00"}, std::pair{"7:15", ""}}) {
        SCOPED_TRACE(typed);
        editor->setCurrentIndex(stale);
        type(QString::fromLatin1(typed));
        editor->showPopup();
        EXPECT_EQ(editor->currentIndex(), editor->findText(QString::fromLatin1(entry)));
        EXPECT_EQ(field->text(), typed);
        editor->hidePopup();
    }
}

// With an image path that does not load, the label is left out but the editor is still shown. The
// path is restored right after building, so later tests get the real image.
TEST_F(FooterFixture, MissingClockImageLeavesTheLabelOut) {
    const QString real = Footer::clockImagePath();
    Footer::setClockImagePath(QStringLiteral(":/no/such/clock.png"));
    build(localMs(2006, 6, 14, 9, 17));
    Footer::setClockImagePath(real);
    EXPECT_EQ(footer->getClockLabel(), nullptr);
    EXPECT_TRUE(footer->findChildren<QLabel*>().isEmpty());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
}
