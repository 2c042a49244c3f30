#include "TestSupport.h"
#include "TrellinTestSupport.h"
#include "jtrellin/helpers/AnimationTimerEvent.h"
#include "jtrellin/helpers/TrellinDndListener.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace trellintest;

namespace {

const QColor PLINTH0(200, 0, 0), PLINTH1(0, 160, 0), PLINTH2(0, 0, 200);
const QColor BODY(240, 220, 0), MARKER(255, 0, 255);

// Counts what the list makes a folded body go through.
class WatchedBody : public ColorWidget {
public:
    using ColorWidget::ColorWidget;
    int paints = 0;
    int shows = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        ColorWidget::paintEvent(e);
    }
    void showEvent(QShowEvent*) override { ++shows; }
};

class FoldTest : public ::testing::Test {
protected:
    explicit FoldTest(QSize area = QSize(420, 400)) : h(area, Qt::ScrollBarAlwaysOff) {
        h.list->addTrellinItemAnimatedListener(&events);
    }
    void addColors(QSize body = QSize(400, 100)) {
        h.add(colorItem("0", PLINTH0, BODY, body, MARKER));
        h.add(colorItem("1", PLINTH1, BODY, body, MARKER));
        h.add(colorItem("2", PLINTH2, BODY, body, MARKER));
        h.settle();
    }
    // Starts a fold and takes its ticks into the test's hands.
    TrellinItemComponent* start(int index, bool expanding) {
        if (expanding)
            h.list->expand(index);
        else
            h.list->collapse(index);
        TrellinItemComponent* c = h.component(index);
        if (c->animationTimer())
            c->animationTimer()->stop();
        return c;
    }
    static void tick(TrellinItemComponent* c) {
        c->animationTimerEvent()->actionPerformed();
        QCoreApplication::processEvents();
    }
    int dragBlocks() { return h.list->getTrellinDndListener()->dragBlocks(); }
    // Runs a started fold to its end; returns on which tick it finished.
    static int finish(TrellinItemComponent* c) {
        int n = 0;
        while (c->isAnimating() && n < 200) {
            ++n;
            tick(c);
        }
        return n;
    }

    ListHarness h;
    AnimatedRecorder events;
};

} // namespace

TEST_F(FoldTest, TheBodySlidesOutFromUnderThePlinthBottomFirst) {
    addColors();
    TrellinItemComponent* c = start(0, true);
    ASSERT_TRUE(c->isAnimating());
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        tick(c);
        const QImage shot = h.list->grab().toImage();
        const int band = 5 * n;
        EXPECT_EQ(shot.pixelColor(5, 29), PLINTH0);
        if (band > 1) {
            EXPECT_EQ(shot.pixelColor(5, 30), BODY);
        }
        EXPECT_EQ(shot.pixelColor(5, 30 + band - 1), MARKER);
        EXPECT_EQ(shot.pixelColor(5, 30 + band), PLINTH1);
        EXPECT_EQ(shot.pixelColor(5, 60 + band), PLINTH2);
        EXPECT_FALSE(h.list->isExpanded(0));
        EXPECT_TRUE(h.list->isAnimating(0));
        EXPECT_TRUE(events.texts.empty());
    }
    tick(c);
    EXPECT_FALSE(h.list->isAnimating(0));
    EXPECT_TRUE(h.list->isExpanded(0));
    EXPECT_EQ(events.texts, std::vector<QString>{"opened: 0"});
    h.settle();
    EXPECT_EQ(h.component(1)->y(), 130);
    const QImage shot = h.list->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 129), MARKER);
    EXPECT_EQ(shot.pixelColor(5, 130), PLINTH1);
}

TEST_F(FoldTest, BandHeightIsTruncatedNotRounded) {
    addColors();
    h.list->setAnimationStep(29);
    TrellinItemComponent* c = start(0, true);
    tick(c);
    QImage shot = h.list->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 57), MARKER); // 29 % of 100 rows is 28 rows
    EXPECT_EQ(shot.pixelColor(5, 58), PLINTH1);
    tick(c);
    shot = h.list->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 86), MARKER); // 58 % is 57 rows
    EXPECT_EQ(shot.pixelColor(5, 87), PLINTH1);
}

TEST_F(FoldTest, AFoldEndsOnTheTickThatGoesPastItsEnd) {
    addColors();
    for (const auto& [step, finishingTick] : std::vector<std::pair<int, int>>{{5, 21}, {30, 4}, {50, 3}, {100, 2}}) {
        SCOPED_TRACE(step);
        h.list->setAnimationStep(step);
        EXPECT_EQ(finish(start(0, true)), finishingTick);
        EXPECT_TRUE(h.list->isExpanded(0));
        h.settle();
        TrellinItemComponent* c = start(0, false);
        tick(c);
        if (step < 100) {
            EXPECT_EQ(c->percent(), 100 - step);
        }
        EXPECT_EQ(finish(c) + 1, finishingTick);
        EXPECT_FALSE(h.list->isExpanded(0));
        EXPECT_TRUE(h.stub(0)->getBlind()->isHidden());
        h.settle();
    }
    EXPECT_EQ(events.texts.size(), 8u);
    EXPECT_EQ(events.texts.back(), "closed: 0");
    EXPECT_EQ(dragBlocks(), 0);
}

TEST(FoldPathChoice, SmallBodiesAnimateOthersFoldAtOnce) {
    struct Case {
        QSize body;
        bool animated;
    };
    const std::vector<Case> cases = {{{400, 100}, true}, {{500, 1000}, true}, {{600, 900}, false},
                                     {{300, 1001}, false}, {{400, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.width() * 10000 + c.body.height());
        ListHarness h(QSize(c.body.width(), 300), Qt::ScrollBarAlwaysOff);
        AnimatedRecorder events;
        h.list->addTrellinItemAnimatedListener(&events);
        h.add(colorItem("a", PLINTH0, BODY, c.body));
        h.settle();
        h.list->expand(0);
        EXPECT_EQ(h.list->isAnimating(0), c.animated);
        EXPECT_EQ(h.list->isExpanded(0), !c.animated);
        EXPECT_EQ(events.texts.size(), c.animated ? 0u : 1u);
        EXPECT_TRUE(testsupport::waitUntil([&] { return events.texts.size() == 1; }));
        EXPECT_TRUE(h.list->isExpanded(0));
    }
}

TEST_F(FoldTest, ABodyNeverLaidOutFoldsAtOnce) {
    addColors();
    h.add(colorItem("new", PLINTH0, BODY, QSize(400, 100)));
    h.list->expand(3); // before any layout has given the new item's body a size
    EXPECT_FALSE(h.list->isAnimating(3));
    EXPECT_TRUE(h.list->isExpanded(3));
    EXPECT_EQ(events.texts, std::vector<QString>{"opened: new"});
}

TEST_F(FoldTest, ABodyFilledInJustBeforeOpeningIsMeasuredAnew) {
    auto* body = new WatchedBody(BODY, QSize(0, 0));
    h.add(std::make_shared<StubItem>("lazy", new ColorWidget(PLINTH0), body));
    addColors();
    h.list->grab();
    // A folded body is laid out but never shown or painted for the list's sake.
    EXPECT_EQ(body->paints, 0);
    EXPECT_EQ(body->shows, 0);
    body->setHint(QSize(10, 80)); // filled in now; no layout has run since
    h.list->expand(0);
    EXPECT_TRUE(h.list->isAnimating(0));
    EXPECT_EQ(body->height(), 80);
}

TEST_F(FoldTest, InstantOpeningScrollsTheItemIntoView) {
    h.area.resize(200, 100);
    for (int i = 0; i < 10; ++i)
        h.add(colorItem(QString::number(i), PLINTH0, BODY, QSize(10, 0)));
    h.settle();
    h.list->expand(8);
    EXPECT_EQ(events.texts, std::vector<QString>{"opened: 8"});
    EXPECT_EQ(h.bar()->value(), 170);
}

TEST_F(FoldTest, AnimatedOpeningScrollsTheItemIntoViewAfterItsLayout) {
    h.area.resize(420, 100);
    for (int i = 0; i < 10; ++i)
        h.add(colorItem(QString::number(i), PLINTH0, BODY, QSize(10, 40)));
    h.settle();
    h.list->setAnimationStep(100);
    finish(start(8, true));
    h.settle();
    EXPECT_EQ(h.bar()->value(), 8 * 30 + 70 - 100);
}

TEST_F(FoldTest, FoldsAskedForTwiceOrAgainstTheGateDoNothing) {
    addColors();
    TrellinItemComponent* c = start(0, true);
    h.list->expand(0); // the same fold before its first tick
    tick(c);
    h.list->collapse(0); // opening: not yet open
    h.list->expand(0);
    EXPECT_EQ(c->percent(), 5);
    finish(c);
    h.list->expand(0); // already open
    h.list->collapse(1); // already folded
    EXPECT_FALSE(h.list->isAnimating(0));
    EXPECT_FALSE(h.list->isAnimating(1));
    EXPECT_EQ(events.texts, std::vector<QString>{"opened: 0"});
}

TEST_F(FoldTest, FocusComesBackAfterAFold) {
    auto* edit = new QLineEdit;
    h.add(std::make_shared<StubItem>("edit", edit, new ColorWidget(BODY, QSize(10, 50))));
    h.add(colorItem("instant", PLINTH1, BODY, QSize(10, 0)));
    addColors();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.area));
    edit->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return edit->hasFocus(); }));

    TrellinItemComponent* c = start(0, true); // hides every component, the edit's too
    EXPECT_FALSE(edit->hasFocus());
    finish(c);
    EXPECT_TRUE(edit->hasFocus());

    h.list->expand(1); // the instant path
    EXPECT_TRUE(h.list->isExpanded(1));
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(FoldTest, AFoldHoldsADragBlock) {
    addColors();
    TrellinItemComponent* c = start(0, true);
    EXPECT_EQ(dragBlocks(), 1);
    finish(c);
    EXPECT_EQ(dragBlocks(), 0);
}

TEST_F(FoldTest, OverlappingFoldsBothEnd) {
    addColors();
    TrellinItemComponent* a = start(0, true);
    tick(a);
    TrellinItemComponent* b = start(1, true);
    EXPECT_EQ(dragBlocks(), 2);
    while (a->isAnimating() || b->isAnimating()) {
        if (a->isAnimating())
            tick(a);
        if (b->isAnimating())
            tick(b);
    }
    EXPECT_EQ(events.texts, (std::vector<QString>{"opened: 0", "opened: 1"}));
    EXPECT_EQ(dragBlocks(), 0);
    EXPECT_TRUE(h.list->isExpanded(1));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(h.component(i)->isHidden());
        EXPECT_FALSE(h.component(i)->requiresSnapshotDraw());
    }
}

TEST_F(FoldTest, TheOppositeFoldBetweenTheLastTickAndTheFinishEndsBothFolds) {
    addColors();
    TrellinItemComponent* a = start(0, true);
    for (int i = 0; i < 21; ++i)
        a->animationTimerEvent()->actionPerformed(); // the finish is queued, not run
    ASSERT_TRUE(a->animationTimerEvent()->isDone());
    h.list->collapse(0);
    EXPECT_EQ(events.texts, std::vector<QString>{"opened: 0"});
    ASSERT_TRUE(a->isAnimating());
    a->animationTimer()->stop();
    QCoreApplication::processEvents(); // the stale finish of the opening does nothing
    EXPECT_TRUE(a->isAnimating());
    finish(a);
    EXPECT_EQ(events.texts, (std::vector<QString>{"opened: 0", "closed: 0"}));
    EXPECT_EQ(dragBlocks(), 0);
    EXPECT_FALSE(h.list->isExpanded(0));
    EXPECT_TRUE(h.stub(0)->getBlind()->isHidden());
}

TEST_F(FoldTest, AnItemDeletedWhileFoldingReleasesEverything) {
    addColors();
    start(0, true);
    h.model.remove(0);
    h.settle();
    EXPECT_EQ(dragBlocks(), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(h.component(i)->isHidden());
        EXPECT_FALSE(h.component(i)->requiresSnapshotDraw());
    }
    const QImage shot = h.list->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), PLINTH1);
    EXPECT_EQ(shot.pixelColor(5, 35), PLINTH2);
}

TEST_F(FoldTest, RetainAllKeepsTheRemovedItemsShownUntilTheNextAnnouncement) {
    addColors();
    TrellinItemComponent* folding = start(0, true);
    tick(folding);
    QPointer<TrellinItemComponent> removed0 = folding;
    QPointer<TrellinItemComponent> removed2 = h.component(2);
    // The test keeps no reference to the removed items: the model holds the last ones.
    ASSERT_TRUE(h.model.retainAll({h.model.get(1)}));
    ASSERT_EQ(h.model.size(), 1);
    EXPECT_EQ(finish(folding), 20);
    h.settle();
    // The recorder reads the event's text inside the listener, item included.
    EXPECT_EQ(events.texts, std::vector<QString>{"opened: 0"});
    EXPECT_EQ(dragBlocks(), 0);
    ASSERT_TRUE(removed0 && removed2);
    for (TrellinItemComponent* c : {removed0.data(), removed2.data()}) {
        EXPECT_FALSE(c->isHidden());
        EXPECT_EQ(c->getPlinth()->parentWidget(), c);
    }
    EXPECT_EQ(removed2->toString(), "2");
    EXPECT_TRUE(removed0->isBlindVisible());

    h.model.fireModelChanged();
    h.settle();
    EXPECT_TRUE(removed0.isNull());
    EXPECT_TRUE(removed2.isNull());
    EXPECT_EQ(h.list->findChildren<TrellinItemComponent*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(h.list->grab().toImage().pixelColor(5, 5), PLINTH1);
}

TEST_F(FoldTest, NewWidgetsFromTheItemAreTakenUp) {
    addColors(QSize(10, 0));
    h.list->expand(0);
    ASSERT_TRUE(h.list->isExpanded(0));
    std::vector<std::unique_ptr<QWidget>> old;
    auto* open = new ColorWidget(BODY, QSize(10, 20));
    auto* folded = new ColorWidget(BODY, QSize(10, 20));
    auto* plinth = new QPushButton("new");
    old.emplace_back(h.stub(0)->replaceBlind(open));
    old.emplace_back(h.stub(1)->replaceBlind(folded));
    old.emplace_back(h.stub(1)->replacePlinth(plinth));
    h.stub(2)->setPlinthHeight(45);
    h.model.fireModelChanged();
    h.settle();
    EXPECT_FALSE(open->isHidden());
    EXPECT_TRUE(folded->isHidden());
    EXPECT_EQ(h.component(0)->height(), 50);
    EXPECT_EQ(h.component(1)->children().first(), plinth);
    EXPECT_EQ(plinth->geometry(), QRect(0, 0, h.list->width(), 30));
    EXPECT_EQ(h.component(2)->height(), 45);
    EXPECT_EQ(old[0]->parent(), nullptr); // handed back to the item
    EXPECT_EQ(old[2]->parent(), nullptr);

    int drags = 0;
    h.list->getTrellinDndListener()->setDragExecutor([&drags](QDrag*) {
        ++drags;
        return Qt::IgnoreAction;
    });
    QTest::mousePress(plinth, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(plinth, QPoint(5, 25));
    QTest::mouseRelease(plinth, Qt::LeftButton, {}, QPoint(5, 25));
    EXPECT_EQ(drags, 1);
}

TEST_F(FoldTest, ANewComponentStartsFolded) {
    auto* body = new ColorWidget(BODY);
    body->show();
    h.add(std::make_shared<StubItem>("shown", new ColorWidget(PLINTH0), body));
    h.settle();
    EXPECT_TRUE(body->isHidden());
    EXPECT_FALSE(h.list->isExpanded(0));
}

TEST_F(FoldTest, ARealFoldTakesItsTime) {
    addColors();
    QElapsedTimer clock;
    clock.start();
    h.list->expand(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !events.texts.empty(); }, std::chrono::seconds(2)));
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_TRUE(h.list->isExpanded(0));
}
