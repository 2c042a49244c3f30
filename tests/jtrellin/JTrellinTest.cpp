#include "TestSupport.h"
#include "TrellinTestSupport.h"
#include "jtrellin/TrellinDeployAction.h"
#include "jtrellin/helpers/TrellinDndListener.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace trellintest;

namespace {

struct CountingListener : TrellinChangeListener {
    void stateChanged(const TrellinChangeEvent&) override { ++count; }
    int count = 0;
};

// A model that tells who listens to it.
struct ListenedModel : DefaultTrellinModel {
    bool isHeardBy(TrellinChangeListener* listener) const { return listenerList.contains(listener); }
};

// A model that says what kind of change it made, and counts how often it is asked for an item.
class DescribingModel : public AbstractTrellinModel {
public:
    using Kind = TrellinChangeEvent::Kind;
    int getTrellinItemCount() const override { return int(items.size()); }
    TrellinItem* getTrellinItem(int index) const override {
        ++asked;
        return items.at(std::size_t(index)).get();
    }
    void append(std::shared_ptr<TrellinItem> item) {
        items.push_back(item);
        fireModelChangedBy(Kind::Added, item.get());
    }
    // The item lives until the listeners have been told, no longer.
    void removeAt(int index) {
        auto item = items.at(std::size_t(index));
        items.erase(items.begin() + index);
        fireModelChangedBy(Kind::Removed, item.get());
    }
    void move(int from, int to) {
        auto item = items.at(std::size_t(from));
        items.erase(items.begin() + from);
        items.insert(items.begin() + to, item);
        fireModelChangedBy(Kind::Moved);
    }
    std::vector<std::shared_ptr<TrellinItem>> items;
    mutable int asked = 0;
};

class JTrellinTest : public ::testing::Test {
protected:
    void addButtons(int n, int height = 30) {
        for (int i = 0; i < n; ++i)
            h.add(buttonItem(QString::number(i), height));
        h.settle();
    }
    ListHarness h;
};

} // namespace

TEST_F(JTrellinTest, StacksFoldedPlinthsAtTheViewportWidth) {
    addButtons(3);
    const int width = h.area.viewport()->width();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.component(i)->geometry(), QRect(0, 30 * i, width, 30));
        EXPECT_EQ(h.stub(i)->getPlinth()->geometry(), QRect(0, 0, width, 30));
        EXPECT_FALSE(h.list->isExpanded(i));
        EXPECT_TRUE(h.stub(i)->getBlind()->isHidden());
    }
    EXPECT_EQ(h.list->height(), h.viewportHeight());
    const QImage shot = h.list->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 95), h.list->palette().color(QPalette::Base));
    EXPECT_EQ(shot.pixelColor(5, h.list->height() - 1), h.list->palette().color(QPalette::Base));
}

TEST_F(JTrellinTest, EmptyListIsAsTallAsItsViewportAndContentMayBeTaller) {
    EXPECT_EQ(h.list->height(), h.viewportHeight());
    addButtons(12);
    EXPECT_EQ(h.list->height(), 360);
    EXPECT_GT(h.bar()->maximum(), 0);
}

TEST_F(JTrellinTest, PlinthHeightMinusOneKeepsThePlinthsOwnHeight) {
    auto* plinth = new QPushButton("fixed");
    plinth->resize(50, 17);
    h.add(std::make_shared<StubItem>("fixed", plinth, new ColorWidget(Qt::red), TrellinItem::KEEP_PLINTH_HEIGHT));
    h.settle();
    EXPECT_EQ(h.component(0)->height(), 17);
    EXPECT_EQ(plinth->height(), 17);
}

TEST_F(JTrellinTest, RemovingAnItemDropsOnlyItsComponent) {
    addButtons(3);
    h.list->setAnimationStep(100);
    h.stub(2)->getBlind()->setFixedSize(0, 0); // folds at once
    h.list->expand(2);
    ASSERT_TRUE(h.list->isExpanded(2));
    QPointer<TrellinItemComponent> gone = h.component(1);
    TrellinItemComponent* kept = h.component(2);
    h.model.remove(1);
    h.settle();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(h.component(1), kept);
    EXPECT_TRUE(h.list->isExpanded(1));
    EXPECT_EQ(kept->y(), 30);
    EXPECT_EQ(h.list->findChildren<TrellinItemComponent*>(Qt::FindDirectChildrenOnly).size(), 2);
}

// A list that grows or shrinks by one item at a time (an import, a delete) must not look at
// every item at every change: the component of a removed item goes at once, everything else
// waits for the next layout, which brings every component up to date in one pass.
TEST_F(JTrellinTest, ChangesOfAKnownKindWaitForTheNextLayout) {
    DescribingModel model;
    for (int i = 0; i < 50; ++i)
        model.items.push_back(buttonItem(QString::number(i)));
    h.list->setModel(&model);
    h.settle();
    const auto component = [&](int i) { return h.list->findItemComponent(model.items.at(std::size_t(i)).get()); };
    QPointer<TrellinItemComponent> removed = component(5);
    ASSERT_TRUE(removed);
    auto* swappedItem = static_cast<StubItem*>(model.items[7].get());
    auto* swapped = new QPushButton("swapped");
    std::unique_ptr<QWidget> old(swappedItem->replacePlinth(swapped));

    model.asked = 0;
    for (int i = 0; i < 20; ++i)
        model.append(buttonItem("new " + QString::number(i)));
    model.removeAt(5);
    model.move(0, 30);
    EXPECT_EQ(model.asked, 0) << "no item looked at while the changes were announced";
    EXPECT_TRUE(removed.isNull()) << "the removed item's component went at once";

    h.settle();
    int y = 0;
    for (int i = 0; i < model.getTrellinItemCount(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(component(i));
        EXPECT_EQ(component(i)->y(), y) << "stacked in model order";
        y += component(i)->height();
    }
    EXPECT_EQ(h.list->findChildren<TrellinItemComponent*>(Qt::FindDirectChildrenOnly).size(), 69);
    EXPECT_EQ(h.list->findItemComponent(swappedItem)->getPlinth(), swapped) << "a new plinth is taken up at the layout";
    EXPECT_EQ(old->parentWidget(), nullptr);
    h.list->setModel(&h.model); // the list must not outlive its model's items
}

TEST_F(JTrellinTest, SettingTheModel) {
    addButtons(2);
    h.stub(0)->getBlind()->setFixedSize(0, 0);
    h.list->expand(0);
    h.list->setModel(&h.model); // the same model: nothing changes
    EXPECT_TRUE(h.list->isExpanded(0));

    ListenedModel other;
    other.add(h.model.get(0));
    h.list->setModel(&other);
    h.settle();
    EXPECT_FALSE(h.list->isExpanded(0)); // a new model shows every item folded
    EXPECT_EQ(h.model.getJTrellin(), h.list);
    EXPECT_TRUE(other.isHeardBy(h.list));

    CountingListener afterwards;
    h.model.addChangeListener(&afterwards);
    const int children = h.list->findChildren<TrellinItemComponent*>(Qt::FindDirectChildrenOnly).size();
    h.model.add(buttonItem("late"));
    h.settle();
    EXPECT_EQ(h.list->findChildren<TrellinItemComponent*>(Qt::FindDirectChildrenOnly).size(), children);

    try {
        h.list->setModel(nullptr);
        FAIL() << "no failure";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Cannot set a null TrellinModel");
    }
    EXPECT_EQ(h.list->getModel(), &other);

    // Back to the first model: the list no longer listens to the one it left, which keeps its list.
    h.list->setModel(&h.model);
    EXPECT_FALSE(other.isHeardBy(h.list));
    EXPECT_EQ(other.getJTrellin(), h.list);
    h.settle();
    EXPECT_EQ(h.list->findChildren<TrellinItemComponent*>(Qt::FindDirectChildrenOnly).size(), 3);
}

TEST_F(JTrellinTest, IndexAtAPoint) {
    addButtons(3);
    const std::vector<std::pair<QPoint, int>> cases = {
        {{0, 0}, 0}, {{0, 59}, 1}, {{0, 89}, 2}, {{0, 90}, -1}, {{0, -1}, -1}, {{5000, 10}, -1}};
    for (const auto& [point, index] : cases) {
        SCOPED_TRACE(point.y());
        EXPECT_EQ(h.list->getIndexAt(point), index);
    }
    h.component(1)->hide();
    EXPECT_EQ(h.list->getIndexAt(0, 45), 1);
    EXPECT_EQ(h.list->childComponentAt(QPoint(0, 200)), h.list);
    EXPECT_EQ(h.list->childComponentAt(QPoint(0, -5)), nullptr);
    auto foreign = buttonItem("foreign");
    EXPECT_EQ(h.list->getIndexOfItem(foreign.get()), -1);
    EXPECT_EQ(h.list->getIndexOfItem(h.stub(2)), 2);
    EXPECT_THROW(h.list->isExpanded(3), std::out_of_range);
}

TEST_F(JTrellinTest, ANarrowerViewportRelaysTheItems) {
    addButtons(3);
    h.area.resize(150, 300);
    h.settle();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.component(i)->width(), h.area.viewport()->width());
    EXPECT_EQ(h.area.viewport()->width(), 150);
}

TEST_F(JTrellinTest, ListenersHearTheNewestFirst) {
    addButtons(1);
    MovedRecorder a, b;
    std::vector<QString> order;
    struct Named : TrellinItemMovedListener {
        Named(std::vector<QString>* o, QString n) : order(o), name(n) {}
        void trellinItemMoved(const TrellinItemMovedEvent& e) override {
            order->push_back(name);
            seen = &e;
        }
        std::vector<QString>* order;
        QString name;
        const TrellinItemMovedEvent* seen = nullptr;
    } na(&order, "A"), nb(&order, "B");
    h.list->addTrellinItemMovedListener(&na);
    h.list->addTrellinItemMovedListener(&nb);
    h.list->addTrellinItemMovedListener(&a);
    h.list->fireTrellinItemMoved(3, 0);
    EXPECT_EQ(order, (std::vector<QString>{"B", "A"}));
    EXPECT_EQ(na.seen, nb.seen);
    EXPECT_EQ(a.texts, std::vector<QString>{"move: 3 to 0"});
    h.list->removeTrellinItemMovedListener(&a);
    h.list->fireTrellinItemMoved(1, 2);
    EXPECT_EQ(a.texts.size(), 1u);

    AnimatedRecorder x, y;
    h.list->addTrellinItemAnimatedListener(&x);
    h.list->addTrellinItemAnimatedListener(&y);
    h.list->fireTrellinItemAnimated(h.stub(0), true);
    ASSERT_EQ(x.events.size(), 1u);
    EXPECT_EQ(x.events[0], y.events[0]);
    EXPECT_EQ(y.texts, std::vector<QString>{"opened: 0"});
}

TEST_F(JTrellinTest, DeployActionTogglesTheItem) {
    addButtons(2);
    AnimatedRecorder events;
    h.list->addTrellinItemAnimatedListener(&events);
    auto* button = static_cast<QPushButton*>(h.stub(0)->getPlinth());
    TrellinDeployAction action(h.stub(0));
    action.connectTo(button);

    h.stub(0)->getBlind()->setFixedSize(0, 0); // instant folds
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(h.list->isExpanded(0));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(h.list->isExpanded(0));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_TRUE(h.list->isExpanded(0));
    EXPECT_EQ(events.texts, (std::vector<QString>{"opened: 0", "closed: 0", "opened: 0"}));

    // While a fold runs a click asks for the same fold again and changes nothing.
    auto* button1 = static_cast<QPushButton*>(h.stub(1)->getPlinth());
    TrellinDeployAction action1(h.stub(1), h.list);
    action1.connectTo(button1);
    QTest::mouseClick(button1, Qt::LeftButton);
    ASSERT_TRUE(h.list->isAnimating(1));
    QTest::mouseClick(button1, Qt::LeftButton);
    EXPECT_TRUE(h.list->isAnimating(1));
    EXPECT_FALSE(button1->isDown());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !h.list->isAnimating(1); }));
    EXPECT_TRUE(h.list->isExpanded(1));
    EXPECT_EQ(events.texts, (std::vector<QString>{"opened: 0", "closed: 0", "opened: 0", "opened: 1"}));
}

TEST_F(JTrellinTest, AFailureInAClickIsReportedNotThrownIntoTheButton) {
    addButtons(2);
    struct Failing : TrellinItemAnimatedListener {
        void trellinItemAnimated(const TrellinItemAnimatedEvent&) override { throw std::runtime_error("listener failed"); }
    } failing;
    h.list->addTrellinItemAnimatedListener(&failing);
    h.list->setAnimationRate(0);
    h.stub(0)->getBlind()->setFixedSize(0, 0); // folds at once, inside the click
    std::vector<std::unique_ptr<TrellinDeployAction>> actions;
    for (int i = 0; i < 2; ++i) {
        actions.push_back(std::make_unique<TrellinDeployAction>(h.stub(i)));
        actions.back()->connectTo(static_cast<QPushButton*>(h.stub(i)->getPlinth()));
    }
    auto* button = static_cast<QPushButton*>(h.stub(0)->getPlinth());

    WarningCapture warnings;
    EXPECT_NO_THROW(QTest::mouseClick(button, Qt::LeftButton));
    EXPECT_TRUE(warnings.contains("listener failed"));
    EXPECT_TRUE(h.list->isExpanded(0));
    EXPECT_FALSE(button->isDown());
    // An animated fold fails in its queued finish: that too ends cleanly.
    EXPECT_NO_THROW(QTest::mouseClick(static_cast<QPushButton*>(h.stub(1)->getPlinth()), Qt::LeftButton));
    EXPECT_NO_THROW(EXPECT_TRUE(testsupport::waitUntil([&] { return !h.list->isAnimating(1); })));
    EXPECT_TRUE(h.list->isExpanded(1));
    EXPECT_EQ(h.list->getTrellinDndListener()->dragBlocks(), 0);
    // A direct caller still gets the failure.
    EXPECT_THROW(h.list->collapse(0), std::runtime_error);
}

TEST_F(JTrellinTest, ABodyThatGrewWhileHiddenIsLaidOutWhenShown) {
    addButtons(2);
    auto* body = new ColorWidget(Qt::yellow, QSize(10, 0));
    h.add(std::make_shared<StubItem>("late", new QPushButton("late"), body));
    h.settle();
    h.list->expand(2); // an empty body opens at once
    ASSERT_TRUE(h.list->isExpanded(2));
    h.settle();
    h.area.hide();
    body->setHint(QSize(10, 80)); // no layout request reaches a hidden list
    QCoreApplication::processEvents();
    ASSERT_EQ(h.component(2)->height(), 30);
    h.area.show();
    EXPECT_TRUE(testsupport::waitUntil([&] { return h.component(2)->height() == 110; }));
    EXPECT_EQ(body->geometry(), QRect(0, 30, h.list->width(), 80));
}

TEST_F(JTrellinTest, DeployActionOutsideAListDoesNothing) {
    auto item = buttonItem("loose");
    TrellinDeployAction action(item.get());
    EXPECT_NO_THROW(action.actionPerformed(item->getPlinth()));
}

TEST_F(JTrellinTest, ScrollsAnItemIntoView) {
    h.area.resize(200, 100);
    addButtons(10);
    const int v = h.viewportHeight();
    h.list->scrollItemToVisible(h.stub(8));
    EXPECT_EQ(h.bar()->value(), 8 * 30 + 30 - v);
    h.list->scrollItemToVisible(h.stub(1));
    EXPECT_EQ(h.bar()->value(), 30);

    // An item taller than the viewport shows from its top.
    h.stub(5)->getBlind()->setFixedSize(100, 220);
    h.list->setAnimationRate(0);
    h.list->expand(5);
    ASSERT_TRUE(testsupport::waitUntil([&] { return h.list->isExpanded(5) && !h.list->isAnimating(5); }));
    h.settle();
    EXPECT_EQ(h.component(5)->height(), 250);
    EXPECT_EQ(h.bar()->value(), 150);
}

TEST_F(JTrellinTest, ScrollsIntoViewWhileTheWindowIsHidden) {
    h.area.resize(200, 100);
    addButtons(2);
    h.area.hide();
    for (int i = 2; i < 10; ++i)
        h.add(buttonItem(QString::number(i)));
    h.list->scrollItemToVisible(h.stub(9));
    EXPECT_EQ(h.bar()->value(), 300 - h.viewportHeight());
    h.area.show();
    h.settle();
    EXPECT_EQ(h.bar()->value(), 300 - h.viewportHeight());
    EXPECT_EQ(h.list->y(), -h.bar()->value());
}

TEST_F(JTrellinTest, ScrollStepsAreFiveAndTwentyFive) {
    h.area.resize(200, 100);
    addButtons(20);
    EXPECT_EQ(h.bar()->singleStep(), 5);
    h.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(h.bar()->value(), 25);
    h.area.resize(200, 120);
    h.settle();
    h.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    h.bar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    h.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(h.bar()->value(), 50);
    EXPECT_EQ(h.list->getAutoscrollInsets(), QMargins(20, 20, 20, 20));
}

TEST_F(JTrellinTest, RefusesAnimationFiguresThatWouldNeverFinishAFold) {
    EXPECT_THROW(h.list->setAnimationStep(0), std::invalid_argument);
    EXPECT_THROW(h.list->setAnimationStep(-5), std::invalid_argument);
    EXPECT_THROW(h.list->setAnimationRate(-1), std::invalid_argument);
    EXPECT_EQ(h.list->getAnimationStep(), 5);
    EXPECT_EQ(h.list->getAnimationRate(), 8);
    h.list->setAnimationRate(0);
    h.list->setAnimationStep(1);
    EXPECT_EQ(h.list->getAnimationRate(), 0);
    EXPECT_EQ(h.list->getAnimationStep(), 1);
}

// Tab runs through the items in the list's order, also after moves and additions.
TEST_F(JTrellinTest, TabFollowsTheListOrder) {
    addButtons(5);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.area));
    Mover mover(&h.model);
    const auto move = [&](int from, int to) { mover.trellinItemMoved(TrellinItemMovedEvent(&h.model, from, to)); };
    move(4, 0);
    move(1, 3);
    h.add(buttonItem("5"));
    move(5, 2);
    h.settle();
    ASSERT_EQ(h.model.toString(), "[4, 1, 5, 2, 0, 3]");

    h.stub(0)->getPlinth()->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return h.stub(0)->getPlinth()->hasFocus(); }));
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, (QStringList{"4", "1", "5", "2", "0", "3"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "0");
}

// Removing the item that holds the focus hands it to the item that takes its place, or to the
// new last item when it was the last: a keyboard user goes on from there.
TEST_F(JTrellinTest, RemovingTheFocusedItemFocusesTheOneInItsPlace) {
    for (const bool described : {true, false}) {
        SCOPED_TRACE(described ? "change described" : "any change");
        DescribingModel model;
        for (int i = 0; i < 4; ++i) {
            model.items.push_back(buttonItem(QString::number(i)));
            model.items.back()->getPlinth()->setObjectName(QString::number(i));
        }
        h.list->setModel(&model);
        h.settle();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h.area));
        const auto remove = [&](int index) {
            if (described) {
                model.removeAt(index);
            } else {
                model.items.erase(model.items.begin() + index);
                model.fireModelChangedBy(TrellinChangeEvent::Kind::Any);
            }
            h.settle();
        };
        model.items[1]->getPlinth()->setFocus();
        ASSERT_TRUE(testsupport::waitUntil([&] { return model.items[1]->getPlinth()->hasFocus(); }));
        remove(1);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "3");
        remove(2);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "2") << "the new last item";
        h.list->setModel(&h.model);
    }
}

// Hiding the widget that has the focus (a strip going away under its button) moves the focus
// to the item's own title; the list does not scroll to some other item. So too in a window that
// is not active (a click on a button of an inactive window presses it before the window is
// activated): once active, the focus goes to the title, not to the next widget Qt can see.
TEST(JTrellinFocus, HidingTheFocusedWidgetKeepsTheView) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active window" : "inactive window");
        ListHarness h(QSize(200, 120));
        auto* body = new QWidget;
        auto* strip = new QPushButton("strip", body);
        strip->setGeometry(0, 60, 100, 30);
        auto item = std::make_shared<StubItem>("open", new QPushButton("open"), body);
        item->getPlinth()->setObjectName("open");
        h.add(item);
        for (int i = 0; i < 10; ++i)
            h.add(buttonItem(QString::number(i)));
        body->setMinimumHeight(100);
        h.list->setAnimationStep(100);
        h.list->expand(0);
        ASSERT_TRUE(testsupport::waitUntil([&] { return h.list->isExpanded(0) && !h.list->isAnimating(0); }));
        h.settle();
        h.bar()->setValue(10); // the strip shows at the bottom, the next item is out of view
        QWidget other;
        if (active) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&h.area));
            strip->setFocus();
            ASSERT_TRUE(testsupport::waitUntil([&] { return strip->hasFocus(); }));
            strip->hide();
        } else {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            strip->setFocus(Qt::MouseFocusReason); // the window's focus widget, not the application's
            ASSERT_EQ(h.area.focusWidget(), strip);
            strip->hide();
            h.area.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&h.area));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(h.bar()->value(), 10);
        EXPECT_EQ(QApplication::focusWidget(), item->getPlinth());
    }
}

namespace {

// An item that makes its blind (a text field under a label) only when first asked for it.
class LazyBlindItem : public StubItem {
public:
    explicit LazyBlindItem(const QString& name) : StubItem(name, new QPushButton(name), nullptr) {
        getPlinth()->setObjectName(name);
    }
    bool hasBlind() const override { return made; }
    QWidget* getBlind() override {
        if (!made) {
            made = true;
            auto* body = new QWidget;
            auto* layout = new QVBoxLayout(body);
            layout->addWidget(new QLabel("body"));
            field = new QLineEdit;
            field->setObjectName(toString() + " text");
            layout->addWidget(field);
            replaceBlind(body);
        }
        return StubItem::getBlind();
    }
    bool made = false;
    QPointer<QLineEdit> field;
};

} // namespace

// A blind the item makes only when asked for is asked for when the item first folds open, or
// taken up once the item made it; Tab then runs from the plinth into it and on to the next item.
TEST_F(JTrellinTest, ABlindMadeWhenFirstAskedForJoinsTheListInPlace) {
    auto opened = std::make_shared<LazyBlindItem>("opened");
    auto madeMeanwhile = std::make_shared<LazyBlindItem>("meanwhile");
    h.add(opened);
    h.add(madeMeanwhile);
    addButtons(1);
    h.model.fireModelChanged();
    h.settle();
    EXPECT_FALSE(opened->made) << "nobody needs the blind of a folded item";
    EXPECT_EQ(h.component(0)->getBlind(), nullptr);
    EXPECT_FALSE(h.list->isExpanded(0));

    h.list->expand(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return h.list->isExpanded(0) && !h.list->isAnimating(0); }));
    ASSERT_TRUE(opened->made);
    EXPECT_EQ(h.component(0)->getBlind(), opened->getBlind());
    EXPECT_EQ(opened->getBlind()->parentWidget(), h.component(0));
    EXPECT_TRUE(opened->field->isVisible());

    QWidget* body = madeMeanwhile->getBlind();
    EXPECT_EQ(h.component(1)->getBlind(), nullptr);
    h.model.fireModelChanged();
    h.settle();
    EXPECT_EQ(h.component(1)->getBlind(), body);
    EXPECT_TRUE(body->isHidden()) << "taken up folded";
    h.list->expand(1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return h.list->isExpanded(1) && !h.list->isAnimating(1); }));
    h.settle();

    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.area));
    opened->getPlinth()->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return opened->getPlinth()->hasFocus(); }));
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, (QStringList{"opened", "opened text", "meanwhile", "meanwhile text", "0"}));
}

// The list and its item components are the generic accessible widget, each made once.
TEST_F(JTrellinTest, TheListAndItsComponentsAreGenericAccessibleWidgets) {
    addButtons(1);
    for (QWidget* w : {static_cast<QWidget*>(h.list), static_cast<QWidget*>(h.component(0))}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->object(), w);
        EXPECT_EQ(accessible->role(), QAccessible::Client);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w), accessible);
    }
}

// The window comes back (a click on a title of an inactive window activates it) while the fold
// that click started hides the items in view: Qt then hands the focus to the next item it can
// see, below the view, and the fold's end gives it back to the title.
TEST_F(JTrellinTest, AWindowActivatedDuringAFoldEndsWithTheFocusOnTheTitle) {
    addButtons(20);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QWidget* title = h.stub(1)->getPlinth();
    title->setFocus(Qt::MouseFocusReason); // the window's focus widget, not yet the application's
    ASSERT_EQ(h.area.focusWidget(), title);
    h.list->expand(1);
    ASSERT_TRUE(h.list->isAnimating(1));
    h.area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.area));
    ASSERT_TRUE(testsupport::waitUntil([&] { return h.list->isExpanded(1) && !h.list->isAnimating(1); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), title);
    EXPECT_EQ(h.bar()->value(), 0);
}

// A body that held the focus folds shut: its item's title takes the focus, Tab goes on from
// there, and the list does not scroll.
TEST_F(JTrellinTest, FoldingABodyThatHeldTheFocusHandsItToTheTitle) {
    h.area.resize(200, 120);
    addButtons(3);
    auto* body = new QWidget;
    auto* edit = new QLineEdit(body);
    edit->setGeometry(0, 10, 100, 30);
    body->setMinimumHeight(100);
    auto item = std::make_shared<StubItem>("open", new QPushButton("open"), body);
    item->getPlinth()->setObjectName("open");
    h.add(item);
    h.add(buttonItem("after"));
    addButtons(10);
    h.list->setAnimationStep(50);
    h.list->expand(3);
    ASSERT_TRUE(testsupport::waitUntil([&] { return h.list->isExpanded(3) && !h.list->isAnimating(3); }));
    h.settle();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.area));
    h.bar()->setValue(90); // the title and the field in view, nothing after them
    edit->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return edit->hasFocus(); }));

    h.list->collapse(3);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !h.list->isExpanded(3) && !h.list->isAnimating(3); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), item->getPlinth());
    EXPECT_EQ(h.bar()->value(), 90);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "after");
}

// When the window shows, the items show in their places: they are not shown first and moved
// there afterwards.
TEST(JTrellinShowTest, ItemsShowInTheirPlaces) {
    DefaultTrellinModel model;
    for (int i = 0; i < 3; ++i)
        model.add(buttonItem(QString::number(i)));
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.resize(200, 300);
    auto* list = new JTrellin(&model);
    area.setWidget(list);
    struct ShownAt : QObject {
        QList<QRect> geometries;
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::Show)
                geometries << static_cast<QWidget*>(watched)->geometry();
            return false;
        }
    } shownAt;
    for (int i = 0; i < 3; ++i)
        list->findItemComponent(model.getTrellinItem(i))->installEventFilter(&shownAt);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    const int width = area.viewport()->width();
    EXPECT_EQ(shownAt.geometries, (QList<QRect>{QRect(0, 0, width, 30), QRect(0, 30, width, 30), QRect(0, 60, width, 30)}));
}
