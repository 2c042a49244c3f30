// The widgets of a to-do item: what they show for each state, when the body is filled in,
// the pop-up menus, the text area and the snooze list.
#include "../../actions/ItemFixture.h"

#include "actions/CancelAlarmAction.h"
#include "actions/DeleteTodoAction.h"
#include "actions/MoveDownAction.h"
#include "actions/MoveUpAction.h"
#include "actions/SetAlarmAction.h"
#include "actions/SnoozeAction.h"
#include "actions/ToggleCompleteAction.h"
#include "jtrellin/JTrellin.h"
#include "jtrellin/helpers/TrellinDndListener.h"
#include "jtrellin/helpers/TrellinItemComponent.h"
#include "model/Options.h"
#include "model/widgets/ActionPushButton.h"
#include "model/widgets/AlarmStatusLabel.h"
#include "model/widgets/BodyControls.h"
#include "model/widgets/AlarmPopupMenuMouseListener.h"
#include "model/widgets/BlindPopupMenuMouseListener.h"
#include "model/widgets/BodyTextArea.h"
#include "model/widgets/HtmlTitleButton.h"
#include "model/widgets/ItemBody.h"
#include "model/widgets/TextAreaPopupMouseListener.h"
#include "utils/IconFactory.h"

#include <QAccessible>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

constexpr qint64 NOW = FakeModelHost::START_TIME; // 2024-12-01 00:00 UTC

class TodoItemWidgetsTest : public itemtest::ItemFixture {
protected:
    static ItemBody& body(const std::shared_ptr<TodoItem>& item) { return *widgets(item).body(); }
    static HtmlTitleButton& title(const std::shared_ptr<TodoItem>& item) { return *widgets(item).titleButton(); }
    static bool stripShown(const std::shared_ptr<TodoItem>& item) { return !body(item).alarmPanel()->isHidden(); }
};

struct Shown {
    QString title;
    bool clock;
    bool redClock;
    bool strip;
    bool setAlarm;
    QString label;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.title.toStdString() << " clock " << s.clock << " red " << s.redClock << " strip " << s.strip
        << " setAlarm " << s.setAlarm << " " << s.label.toStdString();
}

Shown shownBy(const std::shared_ptr<TodoItem>& item) {
    auto& w = dynamic_cast<TodoItemWidgets&>(*item->getView());
    w.ensureBody();
    ItemBody& b = *w.body();
    EXPECT_EQ(b.alarmStatus()->text(), HtmlTitleButton::displayForm(b.alarmStatusHtml()));
    return {w.titleButton()->html(),
            w.titleButton()->isAlarmSetIconShown(),
            w.titleButton()->isAlarmTriggerIconShown(),
            !b.alarmPanel()->isHidden(),
            b.setAlarmAction()->isEnabled(),
            b.alarmStatusHtml()};
}

const QString PLAIN = "<html><p>a</p></html>";
const QString RED = "<html><p><font color=\"red\"><b>a</b></font></p></html>";
const QString STRUCK = "<html><p><strike>a</strike></p></html>";
const QString NO_ALARM = "<html><p>No alarm set.</p></html>";
const QString AT_ONE = "<html><p>Dec 1, 2024 1:00 AM</p></html>";
const QString BEFORE = "<html><p>Nov 30, 2024 11:59 PM</p></html>";

TEST_F(TodoItemWidgetsTest, EachStateAsBuilt) {
    struct Case {
        const char* state;
        qint64 alarm;
        bool completed;
        Shown shown;
    };
    const Case cases[] = {
        {"no alarm", 0, false, {PLAIN, false, false, false, true, NO_ALARM}},
        {"pending", NOW + HOUR, false, {PLAIN, true, false, false, true, AT_ONE}},
        {"fired", NOW - MINUTE, false, {RED, false, true, true, true, BEFORE}},
        {"completed", NOW - MINUTE, true,
         {STRUCK, false, false, false, false, "<html><p><strike>Nov 30, 2024 11:59 PM</strike></p></html>"}},
        {"completed, no alarm", 0, true,
         {STRUCK, false, false, false, false, "<html><p><strike>No alarm set.</strike></p></html>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(shownBy(addItem("a", c.alarm, c.completed)), c.shown);
    }
}

TEST_F(TodoItemWidgetsTest, TheDisplayFollowsEveryChange) {
    auto item = addItem("a");
    widgets(item).ensureBody();
    item->setAlarm(NOW + HOUR);
    EXPECT_EQ(shownBy(item), (Shown{PLAIN, true, false, false, true, AT_ONE}));
    item->setAlarm(NOW - MINUTE);
    EXPECT_EQ(shownBy(item), (Shown{RED, false, true, true, true, BEFORE}));
    // Completing a ringing item: never red and struck through at once.
    item->toggleCompletedStatus();
    EXPECT_EQ(shownBy(item), (Shown{STRUCK, false, false, false, false,
                                    "<html><p><strike>No alarm set.</strike></p></html>"}));
    item->toggleCompletedStatus();
    item->setSummary("b");
    EXPECT_EQ(title(item).html(), "<html><p>b</p></html>");
}

TEST_F(TodoItemWidgetsTest, TheTitleShowsItsMarkup) {
    auto item = addItem("Tom's <b>\"x\" & y");
    EXPECT_EQ(title(item).html(), "<html><p>Tom's &lt;b&gt;&quot;x&quot; &amp; y</p></html>");
    EXPECT_EQ(title(item).document()->toPlainText(), "Tom's <b>\"x\" & y");

    const auto firstFormat = [](HtmlTitleButton& button) {
        const QTextBlock block = button.document()->firstBlock();
        return block.begin().fragment().charFormat();
    };
    item->setAlarm(NOW - MINUTE);
    EXPECT_EQ(firstFormat(title(item)).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(firstFormat(title(item)).fontWeight(), QFont::Bold);
    item->toggleCompletedStatus();
    EXPECT_TRUE(firstFormat(title(item)).fontStrikeOut());
}

// The folding list never shows a folded body; it is filled in when first needed, and filling it
// in shows the item's state as it stands and changes nothing.
TEST_F(TodoItemWidgetsTest, BodiesAreFilledInWhenNeeded) {
    auto plain = addItem("plain");
    auto pending = addItem("pending", NOW + HOUR);
    auto done = addItem("done", NOW - MINUTE, true);
    for (const auto& item : {plain, pending, done}) {
        EXPECT_FALSE(widgets(item).hasBody()) << item->getSummary()->toStdString();
        EXPECT_NE(item->getBlind(), nullptr);
        EXPECT_EQ(item->getBlind()->sizeHint().height(), 0);
    }
    auto fired = addItem("fired", NOW - MINUTE);
    EXPECT_TRUE(widgets(fired).hasBody()) << "a fired item shows its strip";
    EXPECT_TRUE(stripShown(fired));

    // An alarm that passed unobserved: the body shows it pending, as the item says.
    items.clock = NOW + 2 * HOUR;
    markSaved();
    QWidget* blind = pending->getBlind();
    widgets(pending).ensureBody();
    EXPECT_EQ(pending->getBlind(), blind) << "one lasting body";
    EXPECT_GT(blind->sizeHint().height(), 0);
    EXPECT_FALSE(pending->isAlarmTriggered());
    EXPECT_FALSE(stripShown(pending));
    EXPECT_TRUE(title(pending).isAlarmSetIconShown());
    EXPECT_FALSE(model->isModified());
    EXPECT_TRUE(items.events().isEmpty()) << items.events().join(",").toStdString();

    // Snoozing needs no strip: the delay its list would start with.
    EXPECT_EQ(widgets(plain).selectedSnoozeDelay(), items.options().getSnoozeDelay());
}

TEST_F(TodoItemWidgetsTest, FiresWithoutAnyWindow) {
    auto item = addItem("a");
    item->setAlarm(NOW - MINUTE);
    EXPECT_TRUE(item->isAlarmTriggered());
    EXPECT_FALSE(item->getBlind()->isVisible());
    EXPECT_TRUE(stripShown(item));
}

TEST_F(TodoItemWidgetsTest, SnoozeListStartsWithTheDelayOfItsTime) {
    items.options().setSnoozeDelay(3600);
    auto hour = addItem("hour");
    EXPECT_EQ(widgets(hour).selectedSnoozeDelay(), 3600);
    widgets(hour).ensureBody();
    EXPECT_EQ(body(hour).snoozeDelay()->currentIndex(), 3);
    EXPECT_EQ(body(hour).snoozeDelay()->currentText(), "1h");

    items.options().setSnoozeDelay(300);
    auto five = addItem("five");
    widgets(five).ensureBody();
    EXPECT_EQ(body(five).snoozeDelay()->currentIndex(), 0);
    EXPECT_EQ(body(hour).snoozeDelay()->currentIndex(), 3) << "made earlier, keeps its own";

    // A hand-edited delay that matches no entry: nothing selected, not the first row.
    items.options().setSnoozeDelay(1000);
    auto odd = addItem("odd");
    EXPECT_EQ(widgets(odd).selectedSnoozeDelay(), std::nullopt);
    widgets(odd).ensureBody();
    EXPECT_EQ(body(odd).snoozeDelay()->currentIndex(), -1);

    // Scrolling the list over an unfocused snooze list leaves its choice alone.
    QComboBox* list = body(hour).snoozeDelay();
    QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list, &wheel);
    EXPECT_EQ(list->currentIndex(), 3);

    // SNOOZE takes the entry chosen in the item's own list.
    hour->setAlarm(NOW - MINUTE);
    body(hour).snoozeDelay()->setCurrentIndex(4);
    body(hour).snoozeAction()->trigger();
    EXPECT_EQ(hour->getAlarm(), NOW + 14400 * 1000);
    EXPECT_FALSE(stripShown(hour));
}

TEST_F(TodoItemWidgetsTest, TitleMenuOffersTheMovesThatExist) {
    auto first = addItem("first");
    auto menuOf = [](const std::shared_ptr<TodoItem>& item) { return widgets(item).titlePopup(); };
    const auto moves = [&](const std::shared_ptr<TodoItem>& item) {
        menuOf(item)->prepareMenu();
        return std::pair(menuOf(item)->moveUpAction()->isEnabled(), menuOf(item)->moveDownAction()->isEnabled());
    };
    EXPECT_EQ(menuOf(first)->menu(), nullptr) << "made when first opened";
    EXPECT_EQ(moves(first), std::pair(false, false));
    auto middle = addItem("middle");
    auto last = addItem("last");
    EXPECT_EQ(moves(first), std::pair(false, true));
    EXPECT_EQ(moves(middle), std::pair(true, true));
    EXPECT_EQ(moves(last), std::pair(true, false));

    QStringList entries;
    for (QAction* a : menuOf(first)->menu()->actions())
        entries << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(entries, (QStringList{"Rename...", "Completed", "Delete...", "-", "Move Up", "Move Down"}));
}

TEST_F(TodoItemWidgetsTest, TitleMenuEndsWithTheMainWindowsPrint) {
    std::shared_ptr<TodoItem> printed;
    printAction = [&printed](const std::shared_ptr<TodoItem>& item, QObject* parent) {
        printed = item;
        return new QAction("Print...", parent);
    };
    auto item = addItem("a");
    // Completed through the tool bar before the menu was ever opened: the menu's own entry
    // still shows the state the item was made with.
    widgets(item).ensureBody();
    body(item).toggleCompleteAction()->trigger();
    QMenu* menu = widgets(item).titlePopup()->prepareMenu();
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 8);
    EXPECT_TRUE(entries[6]->isSeparator());
    EXPECT_EQ(entries[7]->text(), "Print...");
    EXPECT_EQ(printed, item);
    const auto image = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    EXPECT_EQ(image(entries[1]->icon()),
              image(IconFactory::getInstance().getIcon("/resources/box.png").toIcon()));
    EXPECT_EQ(image(body(item).toggleCompleteAction()->icon()),
              image(IconFactory::getInstance().getIcon("/resources/boxtick.png").toIcon()));
}

TEST_F(TodoItemWidgetsTest, AlarmMenu) {
    auto item = addItem("a");
    widgets(item).ensureBody();
    AlarmPopupMenuMouseListener* popup = body(item).alarmPopup();
    QMenu* menu = popup->prepareMenu();
    EXPECT_EQ(menu->actions().value(0), body(item).setAlarmAction()) << "the tool bar's own command";
    EXPECT_FALSE(popup->cancelAlarmAction()->isEnabled());
    item->setAlarm(NOW + HOUR);
    popup->prepareMenu();
    EXPECT_TRUE(popup->cancelAlarmAction()->isEnabled());
    EXPECT_NE(popup->cancelAlarmAction(), body(item).cancelAlarmAction());
    item->toggleCompletedStatus();
    popup->prepareMenu();
    EXPECT_FALSE(menu->actions().value(0)->isEnabled());
    popup->cancelAlarmAction()->trigger();
    EXPECT_EQ(item->getAlarm(), 0);
}

TEST_F(TodoItemWidgetsTest, TextMenuFollowsTheSelection) {
    auto item = addItem("a");
    widgets(item).ensureBody();
    TextAreaPopupMouseListener* popup = body(item).textPopup();
    QStringList entries;
    for (QAction* a : popup->prepareMenu()->actions())
        entries << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(entries, (QStringList{"Cut", "Copy", "Paste", "-", "Select All"}));
    const auto enabled = [popup] {
        popup->prepareMenu();
        return QList<bool>{popup->cutItem()->isEnabled(), popup->copyItem()->isEnabled(),
                           popup->pasteItem()->isEnabled(), popup->selectAllItem()->isEnabled()};
    };
    EXPECT_EQ(enabled(), (QList<bool>{false, false, true, false}));
    QTest::keyClicks(body(item).editor(), "xy");
    EXPECT_EQ(enabled(), (QList<bool>{false, false, true, true}));
    body(item).editor()->selectAll();
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, true}));
    popup->cutItem()->trigger();
    EXPECT_EQ(item->getText(), "");
}

TEST_F(TodoItemWidgetsTest, EveryKeystrokeReachesTheItem) {
    auto item = addItem("a", 0, false, "line one\r\nline two");
    markSaved();
    widgets(item).ensureBody();
    BodyTextArea* editor = body(item).editor();
    EXPECT_EQ(editor->toPlainText(), "line one\nline two");
    EXPECT_FALSE(model->isModified()) << "filling the text in is no edit";
    editor->moveCursor(QTextCursor::End);
    for (const char key : {'a', 'b', 'c'}) {
        markSaved();
        QTest::keyClick(editor, key);
        EXPECT_TRUE(model->isModified()) << key;
    }
    EXPECT_EQ(item->getText(), "line one\r\nline twoabc") << "the CR nobody touched is kept";
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(item->getText(), "line one\r\nline twoabc\n");
}

// A folding list in a window, as the main window has it.
class TodoItemWidgetsInListTest : public TodoItemWidgetsTest {
protected:
    void SetUp() override {
        TodoItemWidgetsTest::SetUp();
        list = new JTrellin(model.get());
        list->setAnimationRate(1);
        scroll.setWidget(list);
        scroll.resize(300, 400);
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(&scroll);
        window.resize(320, 420);
    }
    void TearDown() override {
        window.hide();
        TodoItemWidgetsTest::TearDown();
    }
    void show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        list->validate();
    }
    // Shown and active, so keys and the focus go where the user's would.
    void showActive() {
        show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QScrollArea scroll;
    JTrellin* list = nullptr;
};

TEST_F(TodoItemWidgetsInListTest, TheTitleButtonFoldsTheFilledInBody) {
    auto item = addItem("a", 0, false, "some text");
    show();
    EXPECT_FALSE(widgets(item).hasBody());
    QTest::mouseClick(&title(item), Qt::LeftButton);
    EXPECT_TRUE(widgets(item).hasBody());
    EXPECT_TRUE(list->isAnimating(item.get())) << "the fold was measured with the body's content";
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->isExpanded(item.get()) && !list->isAnimating(item.get()); }));
    EXPECT_TRUE(body(item).editor()->isVisible());
    EXPECT_EQ(body(item).editor()->toPlainText(), "some text");

    // The text area grows with its text, and the list lays the taller body out.
    const int before = item->getBlind()->height();
    body(item).editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(body(item).editor(), Qt::Key_Return);
    QTest::keyClicks(body(item).editor(), "more");
    ASSERT_TRUE(testsupport::waitUntil([&] { return item->getBlind()->height() > before; }));
    EXPECT_EQ(item->getBlind()->height(), item->getBlind()->sizeHint().height());

    QTest::mouseClick(&title(item), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !list->isExpanded(item.get()); }));
}

// A summary of hundreds of thousands of characters without a blank (pasted into Add or Rename,
// or imported) shows at once: Qt wraps such a run in time that grows with its length squared.
TEST_F(TodoItemWidgetsInListTest, AHugeSummaryWithoutBlanksShowsAtOnce) {
    const QString summary = "start " + QString(400'000, u'x');
    auto item = addItem(summary);
    QElapsedTimer clock;
    clock.start();
    show();
    title(item).repaint();
    EXPECT_LT(clock.elapsed(), 4'000);
    EXPECT_TRUE(title(item).document()->toPlainText().startsWith("start xxx"));
    EXPECT_EQ(item->getSummary(), summary) << "only the display is cut";
}

// The add command's way: unfold, then ask the text area for the focus.
// A folded item in the list holds no body at all; its title reads as a button named by its
// summary, which an assistive technology can press to fold the item open.
TEST_F(TodoItemWidgetsInListTest, AFoldedItemHoldsNoBodyAndItsTitleReadsAsAButton) {
    auto item = addItem("Tom's <b>\"x\" & y");
    auto done = addItem("done", 0, true);
    show();
    for (const auto& i : {item, done}) {
        EXPECT_FALSE(widgets(i).hasBlind());
        EXPECT_EQ(list->findItemComponent(i.get())->getBlind(), nullptr);
    }

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&title(item));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Tom's <b>\"x\" & y");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&title(done))->text(QAccessible::Name), "done");
    ASSERT_NE(accessible->actionInterface(), nullptr);
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->isExpanded(item.get()) && !list->isAnimating(item.get()); }));
    EXPECT_TRUE(widgets(item).hasBody());
    EXPECT_EQ(list->findItemComponent(item.get())->getBlind(), item->getBlind());
}

// Deleting the item whose title has the focus hands the focus to the title now in its place,
// or to the new last one, so the keyboard goes on from where the user was.
TEST_F(TodoItemWidgetsInListTest, DeletingTheFocusedItemFocusesTheOneInItsPlace) {
    auto first = addItem("first");
    auto middle = addItem("middle");
    auto last = addItem("last");
    showActive();
    title(middle).setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(title(middle).hasFocus());
    model->deleteItem(middle);
    ASSERT_TRUE(testsupport::waitUntil([&] { return title(last).hasFocus(); }));
    model->deleteItem(last);
    ASSERT_TRUE(testsupport::waitUntil([&] { return title(first).hasFocus(); }));
}

TEST_F(TodoItemWidgetsInListTest, TheTextTakesTheFocusOnceUnfolded) {
    addItem("other");
    auto item = addItem("new");
    showActive();
    TodoItemWidgets::prepareToUnfold(*item);
    list->expand(item.get());
    item->focusEditor();
    ASSERT_TRUE(testsupport::waitUntil([&] { return body(item).editor()->hasFocus(); }));
    EXPECT_TRUE(list->isExpanded(item.get()));
}

// Tab types a tab into the text; Ctrl+Tab and Ctrl+Shift+Tab take the focus on to the tool bar
// and back to the title, so the keyboard reaches the rest of the body and the items below.
TEST_F(TodoItemWidgetsInListTest, CtrlTabLeavesTheText) {
    auto item = addItem("a", 0, false, "text");
    showActive();
    TodoItemWidgets::prepareToUnfold(*item);
    list->expand(item.get());
    item->focusEditor();
    BodyTextArea* editor = body(item).editor();
    ASSERT_TRUE(testsupport::waitUntil([&] { return editor->hasFocus(); }));
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->toPlainText(), "text\t");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    auto* setAlarm = qobject_cast<QToolButton*>(QApplication::focusWidget());
    ASSERT_NE(setAlarm, nullptr);
    EXPECT_EQ(setAlarm->defaultAction(), body(item).setAlarmAction());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &title(item));
    EXPECT_EQ(editor->toPlainText(), "text\t");
}

// Whoever forgets to prepare still gets a filled-in body (folded open at once, not animated).
TEST_F(TodoItemWidgetsInListTest, AnUnpreparedUnfoldStillFillsIn) {
    auto item = addItem("a", 0, false, "text");
    showActive();
    list->expand(item.get());
    item->focusEditor();
    ASSERT_TRUE(testsupport::waitUntil([&] { return body(item).editor()->hasFocus(); }));
    EXPECT_EQ(body(item).editor()->toPlainText(), "text");
}

TEST_F(TodoItemWidgetsInListTest, ADragIsNoClick) {
    auto item = addItem("a");
    show();
    int drags = 0;
    list->getTrellinDndListener()->setDragExecutor([&drags](QDrag*) {
        ++drags;
        return Qt::IgnoreAction;
    });
    const QPoint from(20, 10);
    QTest::mousePress(&title(item), Qt::LeftButton, {}, from);
    QTest::mouseMove(&title(item), from + QPoint(40, 0));
    QTest::mouseRelease(&title(item), Qt::LeftButton, {}, from + QPoint(40, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(drags, 1);
    EXPECT_FALSE(list->isExpanded(item.get()));
    EXPECT_FALSE(list->isAnimating(item.get()));
}

// Tab from the title of an open item goes through its body in the order it is shown, then on
// to the next title; also when the body was filled in after the list took it in.
TEST_F(TodoItemWidgetsInListTest, TabRunsThroughTheOpenBody) {
    auto item = addItem("a");
    auto next = addItem("b");
    showActive();
    QTest::mouseClick(&title(item), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->isExpanded(item.get()) && !list->isAnimating(item.get()); }));
    item->setAlarm(NOW - MINUTE); // the strip shows too

    const auto shownAs = [](QWidget* w) -> QObject* {
        if (auto* button = qobject_cast<QToolButton*>(w))
            return button->defaultAction();
        if (auto* button = qobject_cast<ActionPushButton*>(w))
            return button->action();
        return w;
    };
    QList<QObject*> stops;
    for (QWidget* w = title(item).nextInFocusChain(); w != &title(next); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible())
            stops << shownAs(w);
    }
    const ItemBody& b = body(item);
    EXPECT_EQ(stops, (QList<QObject*>{b.editor(), b.setAlarmAction(), b.toggleCompleteAction(), b.deleteTodoAction(),
                                      b.snoozeAction(), b.snoozeDelay(), b.cancelAlarmAction()}));
    ASSERT_TRUE(title(item).hasFocus());
    QTest::keyClick(&title(item), Qt::Key_Tab);
    EXPECT_TRUE(b.editor()->hasFocus());
}

TEST_F(TodoItemWidgetsInListTest, MenusOpenOnTheRightButtonRelease) {
    auto item = addItem("a");
    show();
    // The list's own pop-up must not open over an item's menu.
    struct Releases : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonRelease)
                ++count;
            return false;
        }
    } releases;
    list->installEventFilter(&releases);
    for (QObject* child : list->children())
        child->installEventFilter(&releases);
    QTest::mousePress(&title(item), Qt::RightButton);
    EXPECT_EQ(widgets(item).titlePopup()->menu(), nullptr);
    QTest::mouseRelease(&title(item), Qt::RightButton);
    QMenu* menu = widgets(item).titlePopup()->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    EXPECT_EQ(releases.count, 0);
    EXPECT_FALSE(list->isExpanded(item.get())) << "no fold from the right button";

    // The text area's menu and the alarm line's menu, in the open body.
    TodoItemWidgets::prepareToUnfold(*item);
    list->expand(item.get());
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->isExpanded(item.get()) && !list->isAnimating(item.get()); }));
    QTest::mouseClick(body(item).editor()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QMenu* textMenu = body(item).textPopup()->prepareMenu();
    EXPECT_TRUE(textMenu->isVisible());
    textMenu->hide();
    QTest::mouseClick(body(item).alarmStatus(), Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_NE(body(item).alarmPopup()->menu(), nullptr);
    EXPECT_TRUE(body(item).alarmPopup()->menu()->isVisible());
    body(item).alarmPopup()->menu()->hide();
    EXPECT_EQ(releases.count, 0);
}

// Cancel hides the strip under the pressed button. The focus goes to the item's title and the
// list stays where it is; it once jumped to wherever the next widget of the focus chain lay (here
// the item that was made next, since dragged to the end). So too when the button is pressed in
// an inactive window, which is activated only after the click.
TEST_F(TodoItemWidgetsInListTest, CancelOnTheStripKeepsTheListWhereItIs) {
    for (int i = 0; i < 30; ++i)
        addItem(QString::number(i));
    scroll.resize(300, 200);
    showActive();
    model->move(1, 29);
    list->validate();
    QWidget other;
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active window" : "inactive window");
        auto item = model->getItem(0);
        item->setAlarm(NOW - MINUTE);
        TodoItemWidgets::prepareToUnfold(*item);
        list->expand(item.get());
        list->scrollItemToVisible(item.get());
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->isExpanded(item.get()) && !list->isAnimating(item.get()); }));
        QCoreApplication::processEvents();
        ActionPushButton* cancel = nullptr;
        for (auto* button : body(item).alarmPanel()->findChildren<ActionPushButton*>())
            if (button->action() == body(item).cancelAlarmAction())
                cancel = button;
        ASSERT_NE(cancel, nullptr);
        const int before = scroll.verticalScrollBar()->value();
        if (!active) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }

        QTest::mouseClick(cancel, Qt::LeftButton);
        if (!active) {
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(item->getAlarm(), 0);
        EXPECT_FALSE(stripShown(item));
        EXPECT_EQ(scroll.verticalScrollBar()->value(), before);
        EXPECT_EQ(QApplication::focusWidget(), &title(item));
    }
}

// The places of an open fired body that show its parchment: the border, the tool bar and each of
// its children, the strip and its spacer (body coordinates).
std::vector<std::pair<std::string, QPoint>> parchmentPlaces(ItemBody& b) {
    std::vector<std::pair<std::string, QPoint>> places;
    const QRect body = b.rect();
    places.push_back({"border top", QPoint(body.width() / 2, 0)});
    places.push_back({"border left", QPoint(0, 5)});
    places.push_back({"border right", QPoint(body.right(), 5)});
    places.push_back({"border bottom", QPoint(body.width() / 2, body.bottom())});
    QWidget* bar = b.toolBar();
    const QList<QToolButton*> buttons = bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(buttons.size(), 3);
    const auto inBar = [&](QWidget* w, QPoint p) { return w->mapTo(&b, p); };
    for (QToolButton* button : buttons)
        places.push_back({"tool bar button " + button->toolTip().toStdString(), inBar(button, QPoint(1, 1))});
    QLabel* label = b.alarmStatus();
    places.push_back({"alarm line", inBar(label, QPoint(1, label->height() / 2))});
    // The glue between the alarm line and Completed.
    const int glue = (label->geometry().right() + buttons.value(1)->geometry().left()) / 2;
    places.push_back({"tool bar", bar->mapTo(&b, QPoint(glue, bar->height() / 2))});
    QWidget* strip = b.alarmPanel();
    places.push_back({"strip", strip->mapTo(&b, QPoint(2, 2))});
    for (QWidget* child : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QAbstractButton*>(child) && !qobject_cast<QComboBox*>(child))
            places.push_back({"spacer", child->mapTo(&b, child->rect().center())});
    }
    EXPECT_EQ(places.size(), 11u);
    return places;
}

class ParchmentTest : public TodoItemWidgetsInListTest {
protected:
    ItemBody& openFiredBody() {
        item = addItem("a", NOW - MINUTE, false, "text");
        window.move(100, 100);
        show();
        TodoItemWidgets::prepareToUnfold(*item);
        list->expand(item.get());
        EXPECT_TRUE(testsupport::waitUntil([&] { return list->isExpanded(item.get()) && !list->isAnimating(item.get()); }));
        QCoreApplication::processEvents();
        return body(item);
    }
    std::shared_ptr<TodoItem> item;
};

TEST_F(ParchmentTest, TheWholeBodyIsParchment) {
    ItemBody& b = openFiredBody();
    const QImage rendered = b.grab().toImage();
    for (const auto& [where, at] : parchmentPlaces(b))
        EXPECT_EQ(rendered.pixelColor(at).name(), QColor(248, 238, 224).name()) << where;
}

TEST_F(ParchmentTest, TheWholeBodyIsParchmentOnTheScreen) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs an X display";
    ItemBody& b = openFiredBody();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const QPoint origin = b.mapToGlobal(QPoint(0, 0));
    const QImage screen = window.screen()->grabWindow(0, origin.x(), origin.y(), b.width(), b.height()).toImage();
    for (const auto& [where, at] : parchmentPlaces(b))
        EXPECT_EQ(screen.pixelColor(at).name(), QColor(248, 238, 224).name()) << where;
}

// A plain widget painted as a parchment panel through its palette, where Qt's own controls
// show as the body's controls must.
void paintAsParchment(QWidget* widget, bool buttons) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, QColor(248, 238, 224));
    if (buttons)
        p.setColor(QPalette::Button, QColor(248, 238, 224));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

// Each of the body's controls beside the Qt control it must look like, each in a panel of its
// own from panel(qts, buttons).
struct ControlPairs {
    QAction action{"SNOOZE"};
    std::vector<std::pair<QWidget*, QWidget*>> pairs;

    explicit ControlPairs(const std::function<QWidget*(bool, bool)>& panel) {
        QPixmap icon(16, 16);
        icon.fill(Qt::darkGreen);
        action.setIcon(QIcon(icon));
        auto* button = new StripButton(&action, panel(false, false));
        auto* qtButton = new QPushButton("SNOOZE", panel(true, false));
        qtButton->setIcon(action.icon());
        auto* list = new StripComboBox(panel(false, false));
        auto* qtList = new QComboBox(panel(true, false));
        for (QComboBox* box : {static_cast<QComboBox*>(list), qtList})
            box->addItems({"5m", "15m", "1h"});
        auto* tool = new ItemToolButton(&action, panel(false, true));
        auto* qtTool = new QToolButton(panel(true, true));
        qtTool->setDefaultAction(&action);
        qtTool->setAutoRaise(true);
        qtTool->setToolButtonStyle(Qt::ToolButtonIconOnly);
        pairs = {{button, qtButton}, {list, qtList}, {tool, qtTool}};
    }
};

// The body's controls paint with shared parchment colours instead of a palette of their own:
// they look exactly as Qt's own controls in a parchment panel do, at rest and under the pointer.
TEST(BodyControlsTest, LookLikeQtsControlsInAParchmentPanel) {
    std::vector<std::unique_ptr<QWidget>> panels;
    ControlPairs controls([&panels](bool qts, bool buttons) -> QWidget* {
        auto widget = qts ? std::make_unique<QWidget>() : std::make_unique<ParchmentPanel>();
        if (qts)
            paintAsParchment(widget.get(), buttons);
        widget->resize(90, 26);
        panels.push_back(std::move(widget));
        return panels.back().get();
    });
    // The control as it shows in its panel.
    const auto looks = [](QWidget* w, bool underMouse) {
        w->setGeometry(0, 0, 90, 26);
        w->setAttribute(Qt::WA_UnderMouse, underMouse);
        return w->parentWidget()->grab().toImage();
    };
    for (bool underMouse : {false, true}) {
        SCOPED_TRACE(underMouse);
        for (const auto& [ours, qts] : controls.pairs)
            EXPECT_TRUE(looks(ours, underMouse) == looks(qts, underMouse)) << ours->metaObject()->className();
    }
}

// The same in the states a keyboard user and a completed item bring: focused by Tab (the focus
// frame), pressed, and disabled.
TEST(BodyControlsTest, KeepQtsLookWhenFocusedPressedOrDisabled) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // Holds the focus while the others are looked at.
    auto* elsewhere = new QLineEdit(&window);
    column->addWidget(elsewhere);
    ControlPairs controls([&](bool qts, bool buttons) -> QWidget* {
        QWidget* widget = qts ? new QWidget : new ParchmentPanel;
        if (qts)
            paintAsParchment(widget, buttons);
        widget->setFixedSize(90, 26);
        column->addWidget(widget);
        return widget;
    });
    const auto& pairs = controls.pairs;
    for (QWidget* box : {pairs[1].first, pairs[1].second})
        box->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // As a Tab key leaves it: the focus is then drawn.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    for (const auto& [ours, qts] : pairs) {
        ours->setGeometry(0, 0, 90, 26);
        qts->setGeometry(0, 0, 90, 26);
    }
    const auto looks = [](QWidget* w) {
        return w->parentWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto focusOn = [](QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        return testsupport::waitUntil([w] { return w->hasFocus(); });
    };
    for (const auto& [ours, qts] : pairs) {
        SCOPED_TRACE(ours->metaObject()->className());
        ASSERT_TRUE(focusOn(elsewhere));
        const QImage unfocused = looks(ours);
        ASSERT_TRUE(focusOn(ours));
        const QImage focused = looks(ours);
        EXPECT_FALSE(focused == unfocused) << "the focus shows";
        ASSERT_TRUE(focusOn(qts));
        EXPECT_TRUE(focused == looks(qts)) << "focused";
        ASSERT_TRUE(focusOn(elsewhere));
        if (auto* b = qobject_cast<QAbstractButton*>(ours)) {
            b->setDown(true);
            qobject_cast<QAbstractButton*>(qts)->setDown(true);
            EXPECT_TRUE(looks(ours) == looks(qts)) << "pressed";
            b->setDown(false);
            qobject_cast<QAbstractButton*>(qts)->setDown(false);
        }
    }
    controls.action.setEnabled(false);
    for (const auto& [ours, qts] : pairs) {
        SCOPED_TRACE(ours->metaObject()->className());
        ours->setEnabled(false);
        qts->setEnabled(false);
        EXPECT_TRUE(looks(ours) == looks(qts)) << "disabled";
    }
}
// The alarm line draws its HTML from a shared document: it measures and looks exactly as a
// rich-text QLabel does.
TEST(BodyControlsTest, TheAlarmLineLooksLikeARichTextLabel) {
    for (const QString& html : {QString("<html><p>Dec 1, 2024 1:00 AM</p></html>"),
                                QString("<html><p><s>No alarm set.</s></p></html>"), QString("<html><p></p></html>")}) {
        SCOPED_TRACE(html.toStdString());
        QWidget panel;
        panel.resize(300, 30);
        AlarmStatusLabel ours(&panel);
        ours.setHtml(html);
        QLabel qts(html, &panel);
        qts.setTextFormat(Qt::RichText);
        for (QLabel* label : {static_cast<QLabel*>(&ours), &qts})
            label->setContentsMargins(4, 0, 4, 0);
        EXPECT_EQ(ours.sizeHint(), qts.sizeHint());
        EXPECT_EQ(ours.minimumSizeHint(), qts.minimumSizeHint());
        EXPECT_EQ(ours.text(), html);
        for (const QSize size : {ours.sizeHint(), QSize(200, 26)}) {
            ours.resize(size);
            qts.resize(size);
            EXPECT_TRUE(ours.grab().toImage() == qts.grab().toImage()) << size.width() << "x" << size.height();
        }
    }
}

TEST_F(TodoItemWidgetsTest, TheWidgetsGoWithTheItem) {
    auto item = addItem("a", NOW - MINUTE);
    QPointer<QWidget> plinth = item->getPlinth();
    QPointer<QWidget> blind = item->getBlind();
    model->deleteItem(item);
    item.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(plinth.isNull());
    EXPECT_TRUE(blind.isNull());
}

} // namespace

