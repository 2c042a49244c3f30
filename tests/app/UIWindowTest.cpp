/*
 * Drives the main window as a user would, through actions, synthetic mouse and key events and
 * window state changes. It checks the model, status bar, menus, saved options, tray and focus.
 * addItem puts items straight into the model, while the add command goes through prompts whose
 * answers are queued in prompts.inputAnswers. Tests that depend on layout or focus use
 * showActiveWithItems, which returns false when the window cannot be made active, and call
 * validate before reading positions. Work that reaches the GUI thread later is awaited with
 * testsupport::waitUntil or processEvents.
 */
#include "actions/Helper.h"
#include "app/Tray.h"
#include "app/TrayAlertRunnable.h"
#include "jtrellin/JTrellin.h"
#include "jtrellin/event/TrellinItemMovedEvent.h"
#include "model/TodoItem.h"
#include "actions/ToggleCompleteAction.h"
#include "model/widgets/AlarmStatusLabel.h"
#include "model/widgets/BodyTextArea.h"
#include "model/widgets/ItemBody.h"
#include "model/widgets/TodoItemWidgets.h"
#include "utils/IconFactory.h"

#include "UITestFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

class UIWindowTest : public UITestFixture {
protected:
    // Creates the item for this window and appends it to the model; the returned pointer lets a
    // test toggle or inspect it.
    std::shared_ptr<TodoItem> addItem(const QString& summary) {
        auto item = TodoItem::create(*ui, summary);
        ui->getModel()->add(item);
        return item;
    }
    // The window shown, active and too small for its list of COUNT items, laid out.
    bool showActiveWithItems(int count) {
        // A 300x260 window is too small for a list of 20 items, so the list scrolls; validate lays
        // it out so positions are known right away.
        start();
        ui->resize(300, 260);
        ui->show();
        ui->activateWindow();
        if (!QTest::qWaitForWindowActive(ui.get()))
            return false;
        for (int i = 0; i < count; ++i)
            addItem(QString::number(i));
        ui->getTrellin()->validate();
        return true;
    }
    QStringList summaries() const {
        QStringList out;
        // Items with no summary count as empty strings.
        for (int i = 0; i < ui->getModel()->getSize(); ++i)
            out << ui->getModel()->getItem(i)->getSummary().value_or("");
        return out;
    }
    // "text" for actions, "-" for separators.
    static QStringList entries(const QWidget* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    // Sends the events straight to the list with sendEvent, so the list handles them even at
    // points its children cover. When asked, a double-click goes first, because the test below
    // shows that the add happens on the release that follows a double-click.
    void releaseOnList(QPoint at, Qt::MouseButton button, bool afterDoubleClick) {
        JTrellin* list = ui->getTrellin();
        if (afterDoubleClick) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, at, list->mapToGlobal(at), button, button, Qt::NoModifier);
            QCoreApplication::sendEvent(list, &dbl);
        }
        // After a release no button is still held, so the buttons field is Qt::NoButton.
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(list, &release);
    }
};

} // namespace

TEST_F(UIWindowTest, StatusBarCountsItemsAndIncompleteOnes) {
    start();
    QLabel* bar = ui->getStatusbarText();
    // The expected text keeps its exact spacing, including the two trailing blanks.
    EXPECT_EQ(bar->text(), "Total: 0   Incomplete: 0  ");
    std::vector<std::shared_ptr<TodoItem>> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(addItem(QString::number(i)));
    // Completing items 0 and 1 gives 5 total and 3 incomplete. Adding one makes 6 and 4, and
    // completing item 2 makes 6 and 3.
    items[0]->toggleCompletedStatus();
    items[1]->toggleCompletedStatus();
    EXPECT_EQ(bar->text(), "Total: 5   Incomplete: 3  ");
    addItem("six");
    EXPECT_EQ(bar->text(), "Total: 6   Incomplete: 4  ");
    items[2]->toggleCompletedStatus();
    EXPECT_EQ(bar->text(), "Total: 6   Incomplete: 3  ");
}

TEST_F(UIWindowTest, MenusToolBarAndPopupHoldTheCommands) {
    start();
    const QList<QAction*> menus = ui->menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[1]->text(), "&Help");
    QMenu* file = menus[0]->menu();
    QMenu* help = menus[1]->menu();
    QMenu* tray = ui->getTray()->menu();
    EXPECT_EQ(entries(file), QStringList({"&Add Todo...", "-", "&Import...", "&Export...", "-", "&Options...", "-",
                                          "&Print...", "-", "&Close"}));
    EXPECT_EQ(entries(help), QStringList({"&Contents", "-", "veskal.example.org", "-", "&About..."}));

    // Every window-wide command as its menu shows it: text with the mnemonic marked, tool tip,
    // mnemonic code, icon (or none) and accelerator.
    struct Command {
        QMenu* menu;
        int index;
        const char* text;
        const char* toolTip;
        char mnemonic; // 0: none
        const char* icon; // nullptr: none
        QKeySequence accelerator;
    };
    // index counts separators too, so File's Import is at 2 because a separator sits at 1.
    const Command commands[] = {
        {file, 0, "&Add Todo...", "Add Todo", 'A', "/resources/add.png", {}},
        {file, 2, "&Import...", "Import", 'I', nullptr, {}},
        {file, 3, "&Export...", "Export", 'E', nullptr, {}},
        {file, 5, "&Options...", "Options", 'O', nullptr, {}},
        {file, 7, "&Print...", "Print", 'P', "/resources/print.gif", {}},
        {file, 9, "&Close", "Close", 'C', nullptr, {}},
        {tray, 0, "Open Veskal!", "Open Veskal!", 0, "/resources/small_icon_16.gif", {}},
        {help, 0, "&Contents", "Contents", 'C', nullptr, QKeySequence(Qt::Key_F1)},
        {help, 2, "veskal.example.org", "Visit veskal.example.org", 0, nullptr, {}},
        {help, 4, "&About...", "About", 'A', nullptr, {}},
        {tray, 2, "Quit", "Quit", 0, nullptr, {}},
    };
    // QIcon has no equality, so icons are compared as 16x16 images.
    const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.text);
        ASSERT_LT(c.index, c.menu->actions().size());
        const QAction* a = c.menu->actions()[c.index];
        EXPECT_EQ(a->text(), c.text);
        EXPECT_EQ(a->toolTip(), c.toolTip);
        // The mnemonic is stored as a property holding the character code, 0 when there is none.
        EXPECT_EQ(a->property(Helper::MNEMONIC_KEY).toInt(), c.mnemonic);
        if (c.icon)
            EXPECT_EQ(image(a->icon()), image(IconFactory::getInstance().getIcon(c.icon).toIcon()));
        else
            EXPECT_TRUE(a->icon().isNull());
        EXPECT_EQ(a->shortcut(), c.accelerator);
    }
    EXPECT_TRUE(ui->actions().contains(help->actions()[0])) << "F1 works wherever the focus is in the window";

    QToolBar* bar = ui->getToolbar();
    // The tool bar, the File menu and the popup hold the same QAction objects, so a change to one
    // action shows in all three places.
    EXPECT_EQ(bar->actions(), QList<QAction*>({ui->getAddTodoAction(), ui->getPrintTodoAction()}));
    EXPECT_EQ(file->actions()[0], ui->getAddTodoAction());
    EXPECT_EQ(file->actions()[7], ui->getPrintTodoAction());
    EXPECT_FALSE(bar->isMovable());
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    QMenu* popup = ui->getTrellinPopup();
    EXPECT_EQ(entries(popup), QStringList({"&Add Todo...", "-", "&Print..."}));
    EXPECT_EQ(popup->actions()[0], ui->getAddTodoAction());
    EXPECT_EQ(popup->actions()[2], ui->getPrintTodoAction());
    // With no context menu for the tool bar, the user cannot hide it.
    EXPECT_EQ(ui->createPopupMenu(), nullptr) << "the tool bar cannot be hidden";
}

TEST_F(UIWindowTest, AddAsksAgainAfterAnEmptySummaryAndAcceptsBlanks) {
    start();
    // An empty answer brings the error box and asks again; the nullopt that follows cancels. That
    // makes three prompts and no item.
    prompts.inputAnswers = {QString(""), std::nullopt};
    ui->getAddTodoAction()->trigger();
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[0].title, "Add Todo");
    EXPECT_EQ(prompts.shown[0].text, "Enter a short summary of the todo|");
    EXPECT_EQ(prompts.shown[1].text, "No text was entered.  Please click OK and try again.");
    EXPECT_EQ(prompts.shown[1].kind, Prompts::Kind::Error);
    EXPECT_EQ(prompts.shown[1].owner, ui.get());
    EXPECT_EQ(prompts.shown[2].text, "Enter a short summary of the todo|");
    EXPECT_TRUE(summaries().isEmpty());

    addItem("first");
    // Only a wholly empty answer is refused; blanks become the summary as they are.
    prompts.inputAnswers = {QString("   ")};
    ui->getAddTodoAction()->trigger();
    EXPECT_EQ(summaries(), QStringList({"first", "   "}));
    // The new item is unfolded later, so the test polls.
    EXPECT_TRUE(testsupport::waitUntil([&] { return ui->getTrellin()->isExpanded(1); })) << "shown unfolded";
}

TEST_F(UIWindowTest, AddedItemIsUnfoldedInViewWithItsTextFocused) {
    ASSERT_TRUE(showActiveWithItems(20));
    JTrellin* list = ui->getTrellin();
    ASSERT_EQ(list->visibleRect().top(), 0);
    ASSERT_GT(list->height(), list->visibleRect().height()) << "the end of the list is out of view";

    prompts.inputAnswers = {QString("new")};
    ui->getAddTodoAction()->trigger();
    ASSERT_EQ(summaries().size(), 21);
    const std::shared_ptr<TodoItem> item = ui->getModel()->getItem(20);
    EXPECT_EQ(item->getSummary(), "new");
    list->validate(); // the title's place is known once laid out
    const QWidget* title = item->getPlinth();
    // Maps the title to list coordinates and requires that whole rectangle to lie in the visible
    // part of the list.
    EXPECT_TRUE(list->visibleRect().contains(QRect(title->mapTo(list, QPoint(0, 0)), title->size())))
        << "scrolled into view";
    const QWidget* editor = dynamic_cast<TodoItemWidgets&>(*item->getView()).body()->editor();
    ASSERT_NE(editor, nullptr);
    // Unfolding and focus both arrive later. The failure message tells which is missing and which
    // widget has the focus instead.
    EXPECT_TRUE(testsupport::waitUntil([&] { return list->isExpanded(item.get()) && editor->hasFocus(); }))
        << "unfolded: " << list->isExpanded(item.get()) << ", focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    EXPECT_EQ(QApplication::focusWidget(), editor);
}

TEST_F(UIWindowTest, EmptyAreaOfTheListAddsOnDoubleClickAndShowsThePopup) {
    start();
    ui->resize(300, 400);
    ui->show();
    prompts.inputAnswers = {QString("x")};
    // Five pixels above the list's bottom edge, the list has no item under the point.
    const QPoint below(10, ui->getTrellin()->height() - 5);
    releaseOnList(below, Qt::LeftButton, false);
    EXPECT_TRUE(summaries().isEmpty()) << "a single click adds nothing";
    releaseOnList(below, Qt::LeftButton, true);
    EXPECT_EQ(summaries(), QStringList({"x"}));
    // A right-button release opens the popup, which is hidden afterwards so it does not stay open.
    releaseOnList(below, Qt::RightButton, false);
    EXPECT_TRUE(testsupport::waitUntil([&] { return ui->getTrellinPopup()->isVisible(); }));
    ui->getTrellinPopup()->hide();
}

TEST_F(UIWindowTest, DoubleClickOnAnItemTitleAddsNothing) {
    start();
    ui->resize(300, 400);
    ui->show();
    auto item = addItem("a");
    ui->getTrellin()->validate();
    prompts.inputAnswers = {QString("x")};
    QWidget* title = item->getPlinth();
    // The double-click goes to the title widget itself. The release below then reaches the list as
    // well, and still nothing is added and no prompt is shown.
    QTest::mouseDClick(title, Qt::LeftButton, {}, QPoint(10, title->height() / 2));
    // The same release as the list would see it, had the title passed it on.
    releaseOnList(title->mapTo(ui->getTrellin(), QPoint(10, title->height() / 2)), Qt::LeftButton, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(summaries(), QStringList({"a"}));
    EXPECT_TRUE(prompts.shown.empty());
}

// A click on something that takes no focus (a tool bar button of a body, the alarm line) leaves
// the focus where it was: the next Tab goes on from there, and the list stays where it is.
TEST_F(UIWindowTest, ClicksWhereNothingTakesTheFocusLeaveItWhereItWas) {
    ASSERT_TRUE(showActiveWithItems(20));
    JTrellin* list = ui->getTrellin();
    const std::shared_ptr<TodoItem> item = ui->getModel()->getItem(10);
    // Item 10 lies beyond the first view of the small window, so bringing it into view scrolls the
    // list; its widgets are prepared before expand.
    TodoItemWidgets::prepareToUnfold(*item);
    list->setAnimationStep(100);
    list->expand(item.get());
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->isExpanded(item.get()) && !list->isAnimating(item.get()); }));
    list->validate();
    list->scrollItemToVisible(item.get());
    QCoreApplication::processEvents();
    ItemBody* body = dynamic_cast<TodoItemWidgets&>(*item->getView()).body();
    QToolButton* completed = nullptr;
    // Finds the body's tool bar button whose default action is the toggle-complete action.
    for (QToolButton* b : body->toolBar()->findChildren<QToolButton*>())
        if (b->defaultAction() == body->toggleCompleteAction())
            completed = b;
    ASSERT_NE(completed, nullptr);
    QWidget* title = item->getPlinth();
    title->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(testsupport::waitUntil([&] { return title->hasFocus(); }));
    const int scrolled = list->visibleRect().top();
    // A positive top confirms that the list really scrolled, so an unwanted scroll back would
    // show.
    ASSERT_GT(scrolled, 0);

    // The click completes the item without taking the focus from the title.
    QTest::mouseClick(completed, Qt::LeftButton);
    EXPECT_TRUE(item->isComplete());
    QTest::mouseClick(body->alarmStatus(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), title);
    // Tab goes on from the title to the body's editor, the next widget after it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), body->editor());
    QCoreApplication::processEvents();
    // The list did not scroll back for any of the clicks.
    EXPECT_EQ(list->visibleRect().top(), scrolled);
}

TEST_F(UIWindowTest, AnnouncedMovesReorderTheModel) {
    start();
    for (const char* s : {"a", "b", "c"})
        addItem(s);
    // Moving index 2 to index 0 turns a, b, c into c, a, b.
    ui->trellinItemMoved(TrellinItemMovedEvent(ui->getModel(), 2, 0));
    EXPECT_EQ(summaries(), QStringList({"c", "a", "b"}));
}

TEST_F(UIWindowTest, WindowListenersKeepBoundsAndStateInTheSettings) {
    // The window starts at (50, 60), so the first move below is a real change.
    testsupport::writeFile(optionsFile(), optionsXml(0, 0, 50, 60));
    start();
    Options* o = ui->getOptions();
    // Neither side goes below its minimum; the other keeps what it was given.
    const std::pair<QSize, QSize> resizes[] = {
        {{300, 150}, {300, 200}},
        {{100, 300}, {260, 300}},
        {{100, 150}, {260, 200}},
    };
    for (const auto& [asked, got] : resizes) {
        ui->resize(asked);
        EXPECT_EQ(ui->size(), got) << asked.width() << "x" << asked.height();
        EXPECT_EQ(o->getDefaultFrameBounds().width, got.width());
        EXPECT_EQ(o->getDefaultFrameBounds().height, got.height());
    }
    ui->move(10, 20);
    EXPECT_EQ(o->getDefaultFrameBounds(), (FrameBounds{10, 20, 260, 200}));
    // A move to a negative x leaves the saved bounds at (10, 20).
    ui->move(-5, 20);
    EXPECT_EQ(o->getDefaultFrameBounds(), (FrameBounds{10, 20, 260, 200}));
    ui->showMaximized();
    EXPECT_EQ(o->getWindowState(), Options::WINDOWSTATE_MAXIMIZED);
    // Maximizing changes only the state; the normal bounds stay as they were.
    EXPECT_EQ(o->getDefaultFrameBounds(), (FrameBounds{10, 20, 260, 200}));
    ui->showMinimized();
    EXPECT_EQ(o->getWindowState(), Options::WINDOWSTATE_MINIMIZED);
    ui->showNormal();
    EXPECT_EQ(o->getWindowState(), Options::WINDOWSTATE_NORMAL);
}

TEST_F(UIWindowTest, FirstHideShowsTheTrayHintOnceAndSavesIt) {
    start();
    ui->show();
    ui->showMinimized(); // a minimise is not a hide to the tray
    ui->showNormal();
    ui->hide();
    ui->show();
    ui->hide();
    // Two hides to the tray, yet exactly one hint is expected below.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !notifications.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(notifications, QStringList({"Veskal!|You have closed Veskal! to the tray.  It can be restored at any "
                                          "time by clicking this icon.\n\nThis message will not appear again."}));
    // The "don't inform again" flag is read from the file, so it has already been saved.
    EXPECT_FALSE(savedOptions()._trayInform);
}

TEST_F(UIWindowTest, CloseHidesToTheTrayOrMinimisesWithoutOne) {
    start();
    ui->show();
    ui->close();
    EXPECT_FALSE(ui->isVisible());
    // The tray lambda reads trayHost on every call, so this change takes effect after start().
    trayHost = false;
    ui->show();
    ui->close();
    EXPECT_TRUE(ui->isVisible());
    EXPECT_TRUE(ui->isMinimized());
}

TEST_F(UIWindowTest, WithoutATrayHostAHiddenWindowStillStartsShown) {
    trayHost = false;
    testsupport::writeFile(optionsFile(), optionsXml(1, 0));
    start();
    EXPECT_TRUE(ui->isVisible());
}

TEST_F(UIWindowTest, ShowFrameBringsTheWindowBack) {
    start();
    // showFrame below clears the minimized flag but keeps maximized.
    ui->setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    ui->show();
    ui->showFrame();
    EXPECT_TRUE(ui->isVisible());
    EXPECT_FALSE(ui->isMinimized());
    EXPECT_TRUE(ui->isMaximized());
    ui->hide();
    ui->showFrame();
    EXPECT_TRUE(ui->isVisible());

    // Visible and normal: only brought to the front, above a window that had come over it.
    ui->showNormal();
    ASSERT_EQ(ui->windowState(), Qt::WindowNoState);
    // Another active window covers this one, so showFrame has to bring it back to the front.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const QRect before = ui->geometry();
    ui->showFrame();
    EXPECT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == ui.get(); }));
    EXPECT_EQ(ui->windowState(), Qt::WindowNoState);
    // Geometry and state are unchanged: the window was only raised.
    EXPECT_EQ(ui->geometry(), before);
    EXPECT_TRUE(ui->isVisible());
}

TEST_F(UIWindowTest, HelpAndWebSiteFailuresShowTheirBoxes) {
    start();
    testsupport::writeFile(home.userDir() + "/veskal-log.txt", "");
    launcher.failure = QStringLiteral("boom");
    const QList<QAction*> help = ui->menuBar()->actions()[1]->menu()->actions();
    // Index 0 is Contents and index 2 is the web site; index 1 is a separator.
    help[0]->trigger();
    help[2]->trigger();
    EXPECT_EQ(launcher.opened, QStringList({"help/index.html"}));
    EXPECT_EQ(launcher.browsed, QStringList({"https://veskal.example.org/"}));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].title, "Contents");
    // The launcher's message comes back in a box titled after the command.
    EXPECT_EQ(prompts.shown[0].text, "Exception: boom");
    EXPECT_EQ(prompts.shown[0].owner, ui.get());
    EXPECT_EQ(prompts.shown[1].title, "Visit veskal.example.org");
    ExceptionHandler::closeLog();
    // These failures are shown in boxes, not written to the log.
    EXPECT_TRUE(testsupport::readFile(home.userDir() + "/veskal-log.txt").isEmpty()) << "nothing logged";
}

TEST_F(UIWindowTest, TrayMenuOpensAndQuits) {
    start();
    Tray* tray = ui->getTray();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(entries(tray->menu()), QStringList({"Open Veskal!", "-", "Quit"}));
    ui->showMinimized();
    tray->menu()->actions()[0]->trigger();
    // Open only makes the window visible; it leaves it minimized.
    EXPECT_TRUE(ui->isMinimized()) << "Open only makes the window visible";
    tray->menu()->actions()[2]->trigger();
    // Quit goes through the exit service with status 0.
    EXPECT_EQ(exits, (std::vector<int>{0}));
}

TEST_F(UIWindowTest, TrayClicksBringTheWindowBack) {
    start();
    Tray* tray = ui->getTray();
    auto now = std::chrono::steady_clock::now();
    // The tray reads time from this clock, so the test moves time by changing now.
    tray->setClock([&now] { return now; });
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        ui->hide();
        tray->iconActivated(reason);
        EXPECT_TRUE(ui->isVisible()) << reason;
    }
    // Context and middle clicks do not restore the window.
    for (auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick}) {
        ui->hide();
        tray->iconActivated(reason);
        EXPECT_FALSE(ui->isVisible()) << reason;
    }
    // A notification click reported with a right click on the icon belongs to the menu.
    ui->hide();
    tray->iconActivated(QSystemTrayIcon::Context);
    // At the same clock reading as the Context activation, the notification click is ignored; one
    // second later it brings the window back.
    tray->messageClicked();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ui->isVisible());
    now += std::chrono::seconds(1);
    tray->messageClicked();
    EXPECT_TRUE(testsupport::waitUntil([&] { return ui->isVisible(); }));
}

TEST_F(UIWindowTest, RepeatingAlarmNotificationIsReplacedAndStopped) {
    // A 20 ms alert delay makes the repeats come quickly enough to count.
    trayAlertDelay = 20ms;
    testsupport::writeFile(optionsFile(), optionsXml(1, 0)); // in the tray: nothing takes the focus
    start();
    ui->showTrayAlarmMessage("Alarm", "A");
    // Each alarm gets its own runnable; the second replaces the first, which then ends.
    auto first = ui->getTrayAlertRunnable();
    ui->showTrayAlarmMessage("Alarm", "B");
    auto second = ui->getTrayAlertRunnable();
    EXPECT_TRUE(testsupport::waitUntil([&] { return first->hasEnded(); }));
    // B keeps being shown, at least three times.
    EXPECT_TRUE(testsupport::waitUntil([&] { return notifications.count("Alarm|B") >= 3; }));
    ui->alarmCancelling();
    EXPECT_EQ(ui->getTrayAlertRunnable(), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return second->hasEnded(); }));
    ui->stopTrayAlarmAlert(); // nothing running: nothing happens

    // A showing already on its way to the GUI thread when the alarm is attended to is dropped.
    notifications.clear();
    // With a check that answers false, the message is dropped. D is dropped because
    // alarmCancelling runs before the queued events are processed. A check that answers true gets
    // through.
    ui->getTray()->showMessage("Alarm", "late", [] { return false; });
    ui->showTrayAlarmMessage("Alarm", "D");
    ui->alarmCancelling();
    QCoreApplication::processEvents();
    EXPECT_TRUE(notifications.isEmpty()) << notifications.join(",").toStdString();
    ui->getTray()->showMessage("Alarm", "wanted", [] { return true; });
    QCoreApplication::processEvents();
    EXPECT_EQ(notifications, QStringList{"Alarm|wanted"});

    // Coming to the window stops them too.
    ui->showTrayAlarmMessage("Alarm", "C");
    auto third = ui->getTrayAlertRunnable();
    // Showing and activating the window ends the running alert and clears the runnable.
    ui->show();
    ui->activateWindow();
    EXPECT_TRUE(testsupport::waitUntil([&] { return third->hasEnded(); }));
    EXPECT_EQ(ui->getTrayAlertRunnable(), nullptr);
}
