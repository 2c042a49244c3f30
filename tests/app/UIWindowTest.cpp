#include "app/Tray.h"
#include "app/TrayAlertRunnable.h"
#include "jtrellin/JTrellin.h"
#include "jtrellin/event/TrellinItemMovedEvent.h"
#include "model/TodoItem.h"

#include "UITestFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

namespace {

class UIWindowTest : public UITestFixture {
protected:
    std::shared_ptr<TodoItem> addItem(const QString& summary) {
        auto item = TodoItem::create(*ui, summary);
        ui->getModel()->add(item);
        return item;
    }
    QStringList summaries() const {
        QStringList out;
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
    void releaseOnList(QPoint at, Qt::MouseButton button, bool afterDoubleClick) {
        JTrellin* list = ui->getTrellin();
        if (afterDoubleClick) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, at, list->mapToGlobal(at), button, button, Qt::NoModifier);
            QCoreApplication::sendEvent(list, &dbl);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(list, &release);
    }
};

} // namespace

TEST_F(UIWindowTest, StatusBarCountsItemsAndIncompleteOnes) {
    start();
    QLabel* bar = ui->getStatusbarText();
    EXPECT_EQ(bar->text(), "Total: 0   Incomplete: 0  ");
    std::vector<std::shared_ptr<TodoItem>> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(addItem(QString::number(i)));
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
    EXPECT_EQ(entries(menus[0]->menu()), QStringList({"&Add Todo...", "-", "&Import...", "&Export...", "-",
                                                      "&Options...", "-", "&Print...", "-", "&Close"}));
    EXPECT_EQ(entries(menus[1]->menu()),
              QStringList({"&Contents", "-", "veskal.example.org", "-", "&About..."}));
    EXPECT_EQ(menus[1]->menu()->actions()[0]->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(menus[1]->menu()->actions()[2]->toolTip(), "Visit veskal.example.org");

    QToolBar* bar = ui->getToolbar();
    EXPECT_EQ(bar->actions(), QList<QAction*>({ui->getAddTodoAction(), ui->getPrintTodoAction()}));
    EXPECT_FALSE(bar->isMovable());
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(entries(ui->getTrellinPopup()), QStringList({"&Add Todo...", "-", "&Print..."}));
    EXPECT_FALSE(ui->getAddTodoAction()->icon().isNull());
    EXPECT_FALSE(ui->getPrintTodoAction()->icon().isNull());
    EXPECT_EQ(ui->createPopupMenu(), nullptr) << "the tool bar cannot be hidden";
}

TEST_F(UIWindowTest, AddAsksAgainAfterAnEmptySummaryAndAcceptsBlanks) {
    start();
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
    prompts.inputAnswers = {QString("   ")};
    ui->getAddTodoAction()->trigger();
    EXPECT_EQ(summaries(), QStringList({"first", "   "}));
    EXPECT_TRUE(testsupport::waitUntil([&] { return ui->getTrellin()->isExpanded(1); })) << "shown unfolded";
}

TEST_F(UIWindowTest, EmptyAreaOfTheListAddsOnDoubleClickAndShowsThePopup) {
    start();
    ui->resize(300, 400);
    ui->show();
    prompts.inputAnswers = {QString("x")};
    const QPoint below(10, ui->getTrellin()->height() - 5);
    releaseOnList(below, Qt::LeftButton, false);
    EXPECT_TRUE(summaries().isEmpty()) << "a single click adds nothing";
    releaseOnList(below, Qt::LeftButton, true);
    EXPECT_EQ(summaries(), QStringList({"x"}));
    releaseOnList(below, Qt::RightButton, false);
    EXPECT_TRUE(testsupport::waitUntil([&] { return ui->getTrellinPopup()->isVisible(); }));
    ui->getTrellinPopup()->hide();
}

TEST_F(UIWindowTest, AnnouncedMovesReorderTheModel) {
    start();
    for (const char* s : {"a", "b", "c"})
        addItem(s);
    ui->trellinItemMoved(TrellinItemMovedEvent(ui->getModel(), 2, 0));
    EXPECT_EQ(summaries(), QStringList({"c", "a", "b"}));
}

TEST_F(UIWindowTest, WindowListenersKeepBoundsAndStateInTheSettings) {
    testsupport::writeFile(optionsFile(), optionsXml(0, 0, 50, 60));
    start();
    Options* o = ui->getOptions();
    ui->resize(100, 150);
    EXPECT_EQ(ui->size(), QSize(260, 200));
    ui->move(10, 20);
    EXPECT_EQ(o->getDefaultFrameBounds(), (FrameBounds{10, 20, 260, 200}));
    ui->move(-5, 20);
    EXPECT_EQ(o->getDefaultFrameBounds(), (FrameBounds{10, 20, 260, 200}));
    ui->showMaximized();
    EXPECT_EQ(o->getWindowState(), Options::WINDOWSTATE_MAXIMIZED);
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
    EXPECT_TRUE(testsupport::waitUntil([&] { return !notifications.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(notifications, QStringList({"Veskal!|You have closed Veskal! to the tray.  It can be restored at any "
                                          "time by clicking this icon.\n\nThis message will not appear again."}));
    EXPECT_FALSE(savedOptions()._trayInform);
}

TEST_F(UIWindowTest, CloseHidesToTheTrayOrMinimisesWithoutOne) {
    start();
    ui->show();
    ui->close();
    EXPECT_FALSE(ui->isVisible());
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
    ui->setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    ui->show();
    ui->showFrame();
    EXPECT_TRUE(ui->isVisible());
    EXPECT_FALSE(ui->isMinimized());
    EXPECT_TRUE(ui->isMaximized());
    ui->hide();
    ui->showFrame();
    EXPECT_TRUE(ui->isVisible());
}

TEST_F(UIWindowTest, HelpAndWebSiteFailuresShowTheirBoxes) {
    start();
    testsupport::writeFile(home.userDir() + "/veskal-log.txt", "");
    launcher.failure = QStringLiteral("boom");
    const QList<QAction*> help = ui->menuBar()->actions()[1]->menu()->actions();
    help[0]->trigger();
    help[2]->trigger();
    EXPECT_EQ(launcher.opened, QStringList({"help/index.html"}));
    EXPECT_EQ(launcher.browsed, QStringList({"https://veskal.example.org/"}));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].title, "Contents");
    EXPECT_EQ(prompts.shown[0].text, "Exception: boom");
    EXPECT_EQ(prompts.shown[0].owner, ui.get());
    EXPECT_EQ(prompts.shown[1].title, "Visit veskal.example.org");
    ExceptionHandler::closeLog();
    EXPECT_TRUE(testsupport::readFile(home.userDir() + "/veskal-log.txt").isEmpty()) << "nothing logged";
}

TEST_F(UIWindowTest, TrayMenuOpensAndQuits) {
    start();
    Tray* tray = ui->getTray();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(entries(tray->menu()), QStringList({"Open Veskal!", "-", "Quit"}));
    ui->showMinimized();
    tray->menu()->actions()[0]->trigger();
    EXPECT_TRUE(ui->isMinimized()) << "Open only makes the window visible";
    tray->menu()->actions()[2]->trigger();
    EXPECT_EQ(exits, (std::vector<int>{0}));
}

TEST_F(UIWindowTest, TrayClicksBringTheWindowBack) {
    start();
    Tray* tray = ui->getTray();
    auto now = std::chrono::steady_clock::now();
    tray->setClock([&now] { return now; });
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        ui->hide();
        tray->iconActivated(reason);
        EXPECT_TRUE(ui->isVisible()) << reason;
    }
    for (auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick}) {
        ui->hide();
        tray->iconActivated(reason);
        EXPECT_FALSE(ui->isVisible()) << reason;
    }
    // A notification click reported with a right click on the icon belongs to the menu.
    ui->hide();
    tray->iconActivated(QSystemTrayIcon::Context);
    tray->messageClicked();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ui->isVisible());
    now += std::chrono::seconds(1);
    tray->messageClicked();
    EXPECT_TRUE(testsupport::waitUntil([&] { return ui->isVisible(); }));
}

TEST_F(UIWindowTest, RepeatingAlarmNotificationIsReplacedAndStopped) {
    trayAlertDelay = 20ms;
    testsupport::writeFile(optionsFile(), optionsXml(1, 0)); // in the tray: nothing takes the focus
    start();
    ui->showTrayAlarmMessage("Alarm", "A");
    auto first = ui->getTrayAlertRunnable();
    ui->showTrayAlarmMessage("Alarm", "B");
    auto second = ui->getTrayAlertRunnable();
    EXPECT_TRUE(testsupport::waitUntil([&] { return first->hasEnded(); }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return notifications.count("Alarm|B") >= 3; }));
    ui->alarmCancelling();
    EXPECT_EQ(ui->getTrayAlertRunnable(), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return second->hasEnded(); }));
    ui->stopTrayAlarmAlert(); // nothing running: nothing happens

    // A showing already on its way to the GUI thread when the alarm is attended to is dropped.
    notifications.clear();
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
    ui->show();
    ui->activateWindow();
    EXPECT_TRUE(testsupport::waitUntil([&] { return third->hasEnded(); }));
    EXPECT_EQ(ui->getTrayAlertRunnable(), nullptr);
}
