// The item commands: their texts and icons, and what each does to the item and the list.
#include "ItemFixture.h"

#include "actions/CancelAlarmAction.h"
#include "actions/DeleteTodoAction.h"
#include "actions/MoveDownAction.h"
#include "actions/MoveUpAction.h"
#include "actions/RenameTodoAction.h"
#include "actions/SetAlarmAction.h"
#include "actions/SnoozeAction.h"
#include "actions/ToggleCompleteAction.h"
#include "jcalvex/JCalvexPicker.h"
#include "model/Options.h"
#include "utils/IconFactory.h"

#include <QImage>

namespace {

// Icons are compared by their 16-pixel images, the same size on both sides.
QImage imageOf(const QIcon& icon) { return icon.pixmap(16).toImage(); }
QImage iconImage(const char* path) { return imageOf(IconFactory::getInstance().getIcon(path).toIcon()); }

using itemtest::ScriptedPicker;

class ItemActionsTest : public itemtest::ItemFixture {};

// Every command is built on the same item, starts enabled and sets no "MnemonicKey" property;
// Snooze alone has no icon.
TEST_F(ItemActionsTest, TextsAndIcons) {
    auto item = addItem("a");
    QWidget toolBar;
    struct Case {
        std::unique_ptr<QAction> action;
        QString text, toolTip;
        const char* icon; // nullptr: none
    };
    Case cases[] = {
        {std::make_unique<SnoozeAction>(item, commands), "SNOOZE", "Snooze", nullptr},
        {std::make_unique<CancelAlarmAction>(item, commands), "Cancel", "Cancel Alarm", "/resources/clearalarm.png"},
        {std::make_unique<SetAlarmAction>(item, commands, &toolBar), "Set Alarm", "Set Alarm", "/resources/clock.png"},
        {std::make_unique<ToggleCompleteAction>(item, commands), "Completed", "Toggle completion status",
         "/resources/box.png"},
        {std::make_unique<DeleteTodoAction>(item, commands), "Delete...", "Delete Todo", "/resources/delete.png"},
        {std::make_unique<RenameTodoAction>(item, commands), "Rename...", "Rename Todo", "/resources/rename.png"},
        {std::make_unique<MoveUpAction>(item, commands), "Move Up", "Move Up", "/resources/up.png"},
        {std::make_unique<MoveDownAction>(item, commands), "Move Down", "Move Down", "/resources/down.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.action->text(), c.text);
        EXPECT_EQ(c.action->toolTip(), c.toolTip);
        EXPECT_FALSE(c.action->property("MnemonicKey").isValid());
        EXPECT_TRUE(c.action->isEnabled());
        if (c.icon) {
            // Asserted first so that a missing resource fails here instead of two null images
            // comparing equal.
            ASSERT_FALSE(iconImage(c.icon).isNull());
            EXPECT_EQ(imageOf(c.action->icon()), iconImage(c.icon));
        } else {
            EXPECT_TRUE(c.action->icon().isNull());
        }
    }
}

// The picker is "open" from 10:30:20.500; the comparison with now happens when it closes.
TEST_F(ItemActionsTest, SetAlarmWithThePicker) {
    // now is 10 h 30 min 20.5 s after the start of the day: 36,000,000 + 1,800,000 + 20,500 =
    // 37,820,500 ms after START_TIME.
    const qint64 day = FakeModelHost::START_TIME;
    const qint64 now = day + 10 * HOUR + 30 * MINUTE + 20'500;
    const qint64 future = day + 12 * HOUR;
    const qint64 past = day + 9 * HOUR;
    struct Case {
        qint64 alarm;
        std::optional<qint64> picked;
        qint64 initial;
        qint64 expectedAlarm;
        bool warning;
    };
    // With no alarm the picker opens at now, otherwise at the alarm. Closing it unpicked changes
    // nothing. Picking 10:29 or 10:30, both earlier than now, leaves no alarm and warns. Picking
    // 10:31 is kept, and a past pick also clears an existing future alarm.
    const Case cases[] = {
        {0, std::nullopt, now, 0, false},
        {future, std::nullopt, future, future, false},
        {past, std::nullopt, past, past, false}, // ringing: closing the picker leaves it ringing
        {0, day + 10 * HOUR + 29 * MINUTE, now, 0, true},
        {0, day + 10 * HOUR + 30 * MINUTE, now, 0, true}, // the current minute counts as past
        {future, day + 10 * HOUR + 31 * MINUTE, future, day + 10 * HOUR + 31 * MINUTE, false},
        {future, day + 10 * HOUR + 29 * MINUTE, future, 0, true},
    };
    QWidget toolBar;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alarm " << c.alarm << " picked " << c.picked.value_or(-1));
        // Reset on every case because the last scenario moves the clock.
        items.clock = now;
        auto item = addItem("a", c.alarm);
        item->scheduleAlarm();
        const auto thread = item->getAlarmRunnable();
        const bool ringing = item->isAlarmTriggered();
        // Of the three alarms, only the past one rings once scheduled.
        EXPECT_EQ(ringing, c.alarm == past);
        // Cleared so that count("cancelling") sees only what this trigger does.
        items.clearEvents();
        // A fresh picker drops the calls and whileOpen of the case before.
        commands.chooser = ScriptedPicker();
        commands.chooser.answer = c.picked;
        commands.boxes.shown.clear();
        SetAlarmAction action(item, commands, &toolBar);
        action.trigger();
        if (!c.picked) {
            EXPECT_EQ(item->isAlarmTriggered(), ringing);
            EXPECT_EQ(item->getAlarmRunnable(), thread);
            EXPECT_EQ(items.count("cancelling"), 0);
        }
        ASSERT_EQ(commands.chooser.calls.size(), 1u);
        EXPECT_EQ(commands.chooser.calls[0].target, &toolBar);
        EXPECT_EQ(commands.chooser.calls[0].instant, c.initial);
        // The picker is aligned to the tool bar given to the action.
        EXPECT_EQ(commands.chooser.calls[0].position, JCalvexPicker::ALIGN_BOTTOM_LEFT_TARGET);
        EXPECT_EQ(item->getAlarm(), c.expectedAlarm);
        if (c.warning) {
            ASSERT_EQ(commands.boxes.shown.size(), 1u);
            EXPECT_EQ(commands.boxes.shown[0].owner, &commands.window);
            EXPECT_EQ(commands.boxes.shown[0].title, "Set Alarm");
            EXPECT_EQ(commands.boxes.shown[0].text, "The alarm time was in the past so it has been cancelled.");
            EXPECT_EQ(commands.boxes.shown[0].kind, Prompts::Kind::Warning);
        } else {
            EXPECT_TRUE(commands.boxes.shown.empty());
        }
    }

    // A minute picked while it was still ahead has passed by the time the picker closes.
    items.clock = now;
    // 10:31 is ahead when picked, but whileOpen moves the clock to 10:31:00.001, so at close that
    // minute is past: no alarm, one warning.
    auto item = addItem("b");
    commands.chooser = ScriptedPicker();
    commands.chooser.answer = day + 10 * HOUR + 31 * MINUTE;
    commands.chooser.whileOpen = [this, day] { items.clock = day + 10 * HOUR + 31 * MINUTE + 1; };
    commands.boxes.shown.clear();
    SetAlarmAction(item, commands, &toolBar).trigger();
    EXPECT_EQ(commands.chooser.calls.size(), 1u);
    EXPECT_EQ(items.now(), day + 10 * HOUR + 31 * MINUTE + 1);
    EXPECT_EQ(item->getAlarm(), 0);
    EXPECT_EQ(commands.boxes.shown.size(), 1u);
}

// Without a confirmation setting a question is asked; a closed box (no answer) deletes nothing.
TEST_F(ItemActionsTest, DeleteAsksUnlessTheSettingsSayNot) {
    struct Case {
        bool ignoreConfirm;
        std::optional<bool> answer; // none: the box is closed
        bool deleted;
    };
    for (const Case& c : {Case{true, std::nullopt, true}, Case{false, false, false}, Case{false, true, true},
                          Case{false, std::nullopt, false}}) {
        SCOPED_TRACE(testing::Message() << c.ignoreConfirm << " " << c.answer.value_or(false));
        items.options().setIgnoreDeleteConfirm(c.ignoreConfirm);
        // The summary holds %, quotes and markup to show that it reaches the question text
        // unchanged.
        auto item = addItem("50% off %s \"q\" <b>x</b>");
        commands.boxes.shown.clear();
        commands.boxes.confirmAnswers.clear();
        if (c.answer)
            commands.boxes.confirmAnswers.push_back(*c.answer);
        DeleteTodoAction(item, commands).trigger();
        // A negative index means the item is no longer in the list.
        EXPECT_EQ(model->indexOfItem(item.get()) < 0, c.deleted);
        if (c.ignoreConfirm) {
            EXPECT_TRUE(commands.boxes.shown.empty());
        } else {
            ASSERT_EQ(commands.boxes.shown.size(), 1u);
            EXPECT_EQ(commands.boxes.shown[0].owner, &commands.window);
            EXPECT_EQ(commands.boxes.shown[0].title, "Delete Todo");
            EXPECT_EQ(commands.boxes.shown[0].text, "Do you wish to delete '50% off %s \"q\" <b>x</b>' ?");
            EXPECT_EQ(commands.boxes.shown[0].kind, Prompts::Kind::Question);
        }
    }
}

// The item gets an alarm an hour ahead and is scheduled; deleting it counts exactly one
// "cancelling" event.
TEST_F(ItemActionsTest, DeletingARingingItemCancelsItsAlarm) {
    items.options().setIgnoreDeleteConfirm(true);
    auto item = addItem("a", FakeModelHost::START_TIME + HOUR);
    item->scheduleAlarm();
    DeleteTodoAction(item, commands).trigger();
    EXPECT_EQ(model->getSize(), 0);
    EXPECT_EQ(items.count("cancelling"), 1);
}

// An empty answer brings an error box and then the same prompt again, starting with the old
// summary; each input box is recorded as "label|initial text".
TEST_F(ItemActionsTest, RenameAsksAgainWhileEmpty) {
    auto item = addItem("Old");
    commands.boxes.inputAnswers = {QString(""), QString("New")};
    RenameTodoAction(item, commands).trigger();
    EXPECT_EQ(item->getSummary(), "New");
    ASSERT_EQ(commands.boxes.shown.size(), 3u);
    const QString label = "Enter a short summary of the todo";
    EXPECT_EQ(commands.boxes.shown[0].title, "Rename Todo");
    EXPECT_EQ(commands.boxes.shown[0].text, label + "|Old");
    EXPECT_EQ(commands.boxes.shown[1].title, "Rename Todo");
    EXPECT_EQ(commands.boxes.shown[1].text, "No text was entered.  Please click OK and try again.");
    EXPECT_EQ(commands.boxes.shown[1].kind, Prompts::Kind::Error);
    EXPECT_EQ(commands.boxes.shown[2].text, label + "|Old") << "the field starts with the summary again";
    for (const auto& box : commands.boxes.shown)
        EXPECT_EQ(box.owner, &commands.window);

    // The same text, untrimmed, is stored all the same; Cancel changes nothing.
    markSaved();
    // Renaming to the same summary still marks the list modified.
    commands.boxes.inputAnswers = {QString("New")};
    RenameTodoAction(item, commands).trigger();
    EXPECT_TRUE(model->isModified());
    markSaved();
    // Cancel leaves the list unmodified.
    commands.boxes.inputAnswers = {std::nullopt};
    RenameTodoAction(item, commands).trigger();
    EXPECT_FALSE(model->isModified());
    commands.boxes.inputAnswers = {QString("  x  ")};
    RenameTodoAction(item, commands).trigger();
    EXPECT_EQ(item->getSummary(), "  x  ");
}

// Moving the first item up or the last down changes nothing and marks nothing modified.
TEST_F(ItemActionsTest, MovesStopAtTheEnds) {
    auto a = addItem("a");
    auto b = addItem("b");
    auto c = addItem("c");
    const auto order = [this] {
        QString out;
        for (int i = 0; i < model->getSize(); ++i)
            out += *model->getItem(i)->getSummary();
        return out;
    };
    markSaved();
    MoveUpAction(a, commands).trigger();
    MoveDownAction(c, commands).trigger();
    EXPECT_EQ(order(), "abc");
    EXPECT_FALSE(model->isModified()) << "nothing moved, nothing announced";
    // c up: abc becomes acb; then a down: acb becomes cab.
    MoveUpAction(c, commands).trigger();
    EXPECT_EQ(order(), "acb");
    MoveDownAction(a, commands).trigger();
    EXPECT_EQ(order(), "cab");
    EXPECT_TRUE(model->isModified());
}

// Two commands on one item; each icon shows the state its own trigger left.
TEST_F(ItemActionsTest, ToggleShowsTheStateItLeft) {
    auto item = addItem("a");
    ToggleCompleteAction toolBar(item, commands);
    ToggleCompleteAction menu(item, commands);
    toolBar.trigger();
    EXPECT_TRUE(item->isComplete());
    EXPECT_EQ(imageOf(toolBar.icon()), iconImage("/resources/boxtick.png"));
    toolBar.trigger();
    EXPECT_FALSE(item->isComplete());
    EXPECT_EQ(imageOf(toolBar.icon()), iconImage("/resources/box.png"));
    // The item is incomplete after two tool bar triggers, so the menu command completes it and
    // shows the ticked box.
    menu.trigger();
    EXPECT_EQ(imageOf(menu.icon()), iconImage("/resources/boxtick.png"));
}

TEST_F(ItemActionsTest, SnoozeAndCancel) {
    const qint64 now = FakeModelHost::START_TIME;
    // An alarm a minute before now rings as soon as it is scheduled.
    auto item = addItem("a", now - MINUTE);
    item->scheduleAlarm();
    ASSERT_TRUE(item->isAlarmTriggered());
    SnoozeAction(item, commands).trigger();
    // The snooze list starts with the settings' delay (15 minutes by default).
    EXPECT_EQ(item->getAlarm(), now + qint64(items.options().getSnoozeDelay()) * 1000);
    EXPECT_FALSE(item->isAlarmTriggered());
    CancelAlarmAction(item, commands).trigger();
    EXPECT_EQ(item->getAlarm(), 0);
    // Nothing cleared the events since the item was added, so the count covers both the snooze and
    // the cancel.
    EXPECT_EQ(items.count("cancelling"), 2);
}

// The item is deleted from the list and the test's last pointer dropped before either command is
// triggered.
TEST_F(ItemActionsTest, CommandsOfAGoneItemDoNothing) {
    auto item = addItem("a");
    MoveUpAction up(item, commands);
    SetAlarmAction set(item, commands, nullptr);
    model->deleteItem(item);
    item.reset();
    up.trigger();
    set.trigger();
    // The picker is never opened for the gone item.
    EXPECT_TRUE(commands.chooser.calls.empty());
}

} // namespace
