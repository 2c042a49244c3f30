/*
 * Tests the opening and closing of item bodies, called folds. expand or collapse starts a fold,
 * and start() stops the fold's timer, so each tick is driven by calling the timer event's
 * actionPerformed and then processing events. In the three-item fixture each plinth is 30 rows and
 * each body 100 rows, with a marker colour on its last row, so a grab of the list shows pixel by
 * pixel the band shown at a tick and the items pushed below it. With the default step of 5 percent
 * a fold shows 5 more rows each tick, reaches its end on the 20th tick and finishes on the 21st,
 * announcing opened or closed to the recorder. Further tests cover which folds animate, focus,
 * drag blocks, overlapping and reversed folds, removed items, and long lists where only items in
 * view are drawn as still images.
 */
#include "TestSupport.h"
#include "TrellinTestSupport.h"
#include "jtrellin/helpers/AnimationTimerEvent.h"
#include "jtrellin/helpers/TrellinDndListener.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

using namespace trellintest;

namespace {

// Three plinth colours tell the items apart in grabs; BODY fills a body and MARKER its last row.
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
        // Registered at construction, before any item exists, so every announcement of a test is
        // recorded.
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
        // Stopping the timer right after the start leaves every tick to tick(); the timer may be
        // absent, as for folds done at once.
        if (c->animationTimer())
            c->animationTimer()->stop();
        return c;
    }
    static void tick(TrellinItemComponent* c) {
        c->animationTimerEvent()->actionPerformed();
        // Runs what the tick queued, such as the finish of the fold and repaints.
        QCoreApplication::processEvents();
    }
    int dragBlocks() { return h.list->getTrellinDndListener()->dragBlocks(); }
    // Runs a started fold to its end; returns on which tick it finished.
    static int finish(TrellinItemComponent* c) {
        int n = 0;
        // Capped at 200 ticks so a fold that never ends fails the counts instead of hanging.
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
        // Body rows shown after n ticks of 5 percent of 100 rows.
        const int band = 5 * n;
        EXPECT_EQ(shot.pixelColor(5, 29), PLINTH0);
        // Row 30 is plain body only when the band has more than one row; with one row it would be
        // the marker.
        if (band > 1) {
            EXPECT_EQ(shot.pixelColor(5, 30), BODY);
        }
        // The band shows the bottom of the body: its marker row sits right above item 1's plinth,
        // and items 1 and 2 have both moved down by band rows.
        EXPECT_EQ(shot.pixelColor(5, 30 + band - 1), MARKER);
        EXPECT_EQ(shot.pixelColor(5, 30 + band), PLINTH1);
        EXPECT_EQ(shot.pixelColor(5, 60 + band), PLINTH2);
        EXPECT_FALSE(h.list->isExpanded(0));
        EXPECT_TRUE(h.list->isAnimating(0));
        // Nothing is announced and the item is not expanded while the fold runs.
        EXPECT_TRUE(events.texts.empty());
    }
    // The 21st tick goes past the end and finishes; the body's 100 rows put item 1 at row 130.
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
    // With step 29 the first tick shows 28 rows, so the marker is on row 30 + 28 - 1 = 57; the
    // second shows 57 rows, so row 86.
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
    // After k ticks the percent is k times the step, and the fold finishes on the tick after it
    // reaches or would pass 100. At step 30 the ticks give 30, 60 and 90, and the fourth finishes.
    // At 50 and 100, the tick after reaching 100 finishes.
    for (const auto& [step, finishingTick] : std::vector<std::pair<int, int>>{{5, 21}, {30, 4}, {50, 3}, {100, 2}}) {
        SCOPED_TRACE(step);
        h.list->setAnimationStep(step);
        EXPECT_EQ(finish(start(0, true)), finishingTick);
        EXPECT_TRUE(h.list->isExpanded(0));
        h.settle();
        TrellinItemComponent* c = start(0, false);
        // Closing counts down: one tick leaves 100 - step, and that tick plus the ones finish
        // needs equals the opening's count.
        tick(c);
        if (step < 100) {
            EXPECT_EQ(c->percent(), 100 - step);
        }
        EXPECT_EQ(finish(c) + 1, finishingTick);
        EXPECT_FALSE(h.list->isExpanded(0));
        EXPECT_TRUE(h.stub(0)->getBlind()->isHidden());
        h.settle();
    }
    // Four openings and four closings.
    EXPECT_EQ(events.texts.size(), 8u);
    EXPECT_EQ(events.texts.back(), "closed: 0");
    EXPECT_EQ(dragBlocks(), 0);
}

TEST(FoldPathChoice, SmallBodiesAnimateOthersFoldAtOnce) {
    struct Case {
        QSize body;
        bool animated;
    };
    // The cases sit on either side of the limits: a 1000-row body animates and a 1001-row one does
    // not; 600 by 900 folds at once though it is shorter than 1000; an empty body folds at once.
    const std::vector<Case> cases = {{{400, 100}, true}, {{500, 1000}, true}, {{600, 900}, false},
                                     {{300, 1001}, false}, {{400, 0}, false}};
    for (const Case& c : cases) {
        // The trace value packs width and height, 5001000 for 500 by 1000.
        SCOPED_TRACE(c.body.width() * 10000 + c.body.height());
        ListHarness h(QSize(c.body.width(), 300), Qt::ScrollBarAlwaysOff);
        AnimatedRecorder events;
        h.list->addTrellinItemAnimatedListener(&events);
        h.add(colorItem("a", PLINTH0, BODY, c.body));
        h.settle();
        h.list->expand(0);
        EXPECT_EQ(h.list->isAnimating(0), c.animated);
        EXPECT_EQ(h.list->isExpanded(0), !c.animated);
        // A fold done at once announces inside expand; an animated one announces only when it
        // finishes, which waitUntil waits for.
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
    // A body with no size yet, added first so it is item 0.
    auto* body = new WatchedBody(BODY, QSize(0, 0));
    h.add(std::make_shared<StubItem>("lazy", new ColorWidget(PLINTH0), body));
    addColors();
    h.list->grab();
    // A folded body is laid out but never shown or painted for the list's sake.
    EXPECT_EQ(body->paints, 0);
    EXPECT_EQ(body->shows, 0);
    // Grabbing paints the list once, with the body folded.
    body->setHint(QSize(10, 80)); // filled in now; no layout has run since
    h.list->expand(0);
    EXPECT_TRUE(h.list->isAnimating(0));
    // expand measures the body again, so it animates at the new 80-row height instead of folding
    // at once as an empty body does.
    EXPECT_EQ(body->height(), 80);
}

TEST_F(FoldTest, InstantOpeningScrollsTheItemIntoView) {
    h.area.resize(200, 100);
    // Bodies of height 0, so every fold here is done at once.
    for (int i = 0; i < 10; ++i)
        h.add(colorItem(QString::number(i), PLINTH0, BODY, QSize(10, 0)));
    h.settle();
    h.list->expand(8);
    EXPECT_EQ(events.texts, std::vector<QString>{"opened: 8"});
    // Item 8 spans rows 240 to 269; bringing it into the 100-row view puts its bottom at the
    // view's bottom: 270 - 100 = 170.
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
    // Item 8 starts at 240 and is 70 rows once open, 30 plinth and 40 body; its bottom at 310
    // comes to the view's bottom: 310 - 100 = 210.
    EXPECT_EQ(h.bar()->value(), 8 * 30 + 70 - 100);
}

TEST_F(FoldTest, FoldsAskedForTwiceOrAgainstTheGateDoNothing) {
    addColors();
    TrellinItemComponent* c = start(0, true);
    h.list->expand(0); // the same fold before its first tick
    tick(c);
    h.list->collapse(0); // opening: not yet open
    h.list->expand(0);
    // 5 after one tick: the duplicate expand, and the collapse and expand during the opening,
    // changed nothing.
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
    // An item whose plinth is a line edit, with an animated 50-row body; the next one has an empty
    // body, so it folds at once.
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
    // The fold holds one block on the drag listener until it finishes, so drags are refused
    // meanwhile.
    EXPECT_EQ(dragBlocks(), 1);
    finish(c);
    EXPECT_EQ(dragBlocks(), 0);
}

TEST_F(FoldTest, OverlappingFoldsBothEnd) {
    addColors();
    TrellinItemComponent* a = start(0, true);
    tick(a);
    TrellinItemComponent* b = start(1, true);
    // b starts while a runs, and each fold holds its own block.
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
        // After both folds every component is live again, with no still image.
        EXPECT_FALSE(h.component(i)->requiresSnapshotDraw());
    }
}

TEST_F(FoldTest, TheOppositeFoldBetweenTheLastTickAndTheFinishEndsBothFolds) {
    addColors();
    TrellinItemComponent* a = start(0, true);
    for (int i = 0; i < 21; ++i)
        a->animationTimerEvent()->actionPerformed(); // the finish is queued, not run
    ASSERT_TRUE(a->animationTimerEvent()->isDone());
    // The opposite fold arrives while the opening's finish waits in the queue; the opening is
    // announced by then, and the same component goes on animating the closing.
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
    // Removing the item mid-fold must release its block and the still images of the others.
    h.model.remove(0);
    h.settle();
    EXPECT_EQ(dragBlocks(), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(h.component(i)->isHidden());
        EXPECT_FALSE(h.component(i)->requiresSnapshotDraw());
    }
    const QImage shot = h.list->grab().toImage();
    // Items 1 and 2 have moved up to rows 0 and 30.
    EXPECT_EQ(shot.pixelColor(5, 5), PLINTH1);
    EXPECT_EQ(shot.pixelColor(5, 35), PLINTH2);
}

TEST_F(FoldTest, RetainAllKeepsTheRemovedItemsShownUntilTheNextAnnouncement) {
    addColors();
    TrellinItemComponent* folding = start(0, true);
    tick(folding);
    // QPointer watches the removed components so the test can tell when they are deleted.
    QPointer<TrellinItemComponent> removed0 = folding;
    QPointer<TrellinItemComponent> removed2 = h.component(2);
    // The test keeps no reference to the removed items: the model holds the last ones.
    ASSERT_TRUE(h.model.retainAll({h.model.get(1)}));
    ASSERT_EQ(h.model.size(), 1);
    // One tick was made before, so 20 more finish the fold of the removed item.
    EXPECT_EQ(finish(folding), 20);
    h.settle();
    // The recorder reads the event's text inside the listener, item included.
    EXPECT_EQ(events.texts, std::vector<QString>{"opened: 0"});
    EXPECT_EQ(dragBlocks(), 0);
    ASSERT_TRUE(removed0 && removed2);
    // Until the next announcement the removed components stay shown, each plinth still its own
    // component's child, and the folding one stays open.
    for (TrellinItemComponent* c : {removed0.data(), removed2.data()}) {
        EXPECT_FALSE(c->isHidden());
        EXPECT_EQ(c->getPlinth()->parentWidget(), c);
    }
    EXPECT_EQ(removed2->toString(), "2");
    EXPECT_TRUE(removed0->isBlindVisible());

    // The next model change deletes them, leaving the one component of the kept item.
    h.model.fireModelChanged();
    h.settle();
    EXPECT_TRUE(removed0.isNull());
    EXPECT_TRUE(removed2.isNull());
    EXPECT_EQ(h.list->findChildren<TrellinItemComponent*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(h.list->grab().toImage().pixelColor(5, 5), PLINTH1);
}

TEST_F(FoldTest, NewWidgetsFromTheItemAreTakenUp) {
    // Bodies of height 0, so expand opens item 0 at once.
    addColors(QSize(10, 0));
    h.list->expand(0);
    ASSERT_TRUE(h.list->isExpanded(0));
    std::vector<std::unique_ptr<QWidget>> old;
    auto* open = new ColorWidget(BODY, QSize(10, 20));
    auto* folded = new ColorWidget(BODY, QSize(10, 20));
    auto* plinth = new QPushButton("new");
    // replaceBlind and replacePlinth hand back the old widget, which the test then owns through
    // unique_ptr.
    old.emplace_back(h.stub(0)->replaceBlind(open));
    old.emplace_back(h.stub(1)->replaceBlind(folded));
    old.emplace_back(h.stub(1)->replacePlinth(plinth));
    h.stub(2)->setPlinthHeight(45);
    h.model.fireModelChanged();
    h.settle();
    EXPECT_FALSE(open->isHidden());
    EXPECT_TRUE(folded->isHidden());
    // The 30-row plinth plus the new 20-row body.
    EXPECT_EQ(h.component(0)->height(), 50);
    EXPECT_EQ(h.component(1)->children().first(), plinth);
    // The new plinth is laid out at full list width and 30 rows.
    EXPECT_EQ(plinth->geometry(), QRect(0, 0, h.list->width(), 30));
    // The height the stub gives its plinth is taken up.
    EXPECT_EQ(h.component(2)->height(), 45);
    EXPECT_EQ(old[0]->parent(), nullptr); // handed back to the item
    EXPECT_EQ(old[2]->parent(), nullptr);

    int drags = 0;
    h.list->getTrellinDndListener()->setDragExecutor([&drags](QDrag*) {
        ++drags;
        return Qt::IgnoreAction;
    });
    // A 20-row move on the new plinth starts a drag: the list listens to the new handle.
    QTest::mousePress(plinth, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(plinth, QPoint(5, 25));
    QTest::mouseRelease(plinth, Qt::LeftButton, {}, QPoint(5, 25));
    EXPECT_EQ(drags, 1);
}

TEST_F(FoldTest, ANewComponentStartsFolded) {
    auto* body = new ColorWidget(BODY);
    // The body is shown before it is handed over, and the list hides it.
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
    // With its real timer the fold must take at least 150 ms and end within 2 seconds.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !events.texts.empty(); }, std::chrono::seconds(2)));
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_TRUE(h.list->isExpanded(0));
}

namespace {

// Forty items in a view ten items high: a fold takes images only of what can be seen and
// leaves the other items alone, and the pictures are those of the whole stack.
class LongListFoldTest : public FoldTest {
protected:
    static constexpr int COUNT = 40;

    // A 300-row view shows ten 30-row plinths.
    LongListFoldTest() : FoldTest(QSize(420, 300)) {}
    void SetUp() override {
        for (int i = 0; i < COUNT; ++i)
            h.add(colorItem(QString::number(i), plinthColor(i), BODY, QSize(400, 100), MARKER));
        h.settle();
        for (int i = 0; i < COUNT; ++i)
            h.component(i)->installEventFilter(&visibility);
    }
    // Hues 37 degrees apart tell neighbouring plinths apart.
    static QColor plinthColor(int i) { return QColor::fromHsv((i * 37) % 360, 200, 200).toRgb(); }

    // Item folding's body open by band rows, the others stacked around it, as the stack
    // itself would be drawn.
    static QColor expectedAt(int y, int folding, int band) {
        // Item folding's body starts under its plinth; rows above it are the plinths of items y /
        // 30.
        const int bodyTop = 30 * (folding + 1);
        if (y < bodyTop)
            return plinthColor(y / 30);
        if (y < bodyTop + band)
            return y == bodyTop + band - 1 ? MARKER : BODY;
        // Below the band rows are shifted down by band: item folding+1 starts at bodyTop + band,
        // where (y - band) / 30 gives folding + 1.
        return plinthColor((y - band) / 30);
    }
    // Compares what the list shows in its view with the stack, every few rows.
    void expectStack(int folding, int band) {
        const QRect view = h.list->visibleRect();
        const QImage shot = h.list->grab(view).toImage();
        for (int row = 0; row < view.height(); row += 7) {
            const int y = view.top() + row;
            // Rows past the stack's end, 30 per item plus the band, are not checked.
            if (y >= 30 * COUNT + band)
                break;
            // Colour names make a failure message readable.
            ASSERT_EQ(QColor(shot.pixel(5, row)).name().toStdString(), expectedAt(y, folding, band).name().toStdString())
                << "list y " << y << " band " << band;
        }
    }

    // Hide and show events of the item components.
    struct Visibility : QObject {
        // Returning false lets every event through to the component.
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::Show || e->type() == QEvent::Hide)
                touched.insert(watched);
            return false;
        }
        QSet<QObject*> touched;
    } visibility;
};

} // namespace

TEST_F(LongListFoldTest, AnOpeningFoldTouchesOnlyTheItemsInView) {
    h.bar()->setValue(300); // items 10 to 19 in view
    h.settle();
    TrellinItemComponent* c = start(12, true);
    for (int i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(i);
        const bool inView = i >= 10 && i < 20;
        // Only the ten items in view get still images and have their live components hidden.
        EXPECT_EQ(h.component(i)->requiresSnapshotDraw(), inView);
        EXPECT_EQ(h.component(i)->isHidden(), inView);
    }
    for (int n = 1; n <= 20; ++n) {
        tick(c);
        expectStack(12, 5 * n);
    }
    tick(c);
    h.settle();
    EXPECT_TRUE(h.list->isExpanded(12));
    for (int i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(h.component(i)->isHidden());
        EXPECT_FALSE(h.component(i)->requiresSnapshotDraw());
        // Only those ten components were ever hidden and shown again.
        EXPECT_EQ(visibility.touched.contains(h.component(i)), i >= 10 && i < 20);
    }
    expectStack(12, 100);
}

TEST_F(LongListFoldTest, AClosingFoldPullsUpTheItemsBelowTheView) {
    h.list->setAnimationStep(100);
    finish(start(12, true));
    h.list->setAnimationStep(5);
    h.settle();
    h.bar()->setValue(300); // items 10 to 12 and the open body, then 13 to 15 in view
    h.settle();
    visibility.touched.clear();
    TrellinItemComponent* c = start(12, false);
    for (int n = 1; n <= 20; ++n) {
        tick(c);
        // The band shrinks by 5 rows each tick from the open 100.
        expectStack(12, 100 - 5 * n);
    }
    tick(c);
    h.settle();
    EXPECT_FALSE(h.list->isExpanded(12));
    expectStack(12, 0);
    // Those the fold could bring into view: one body's height below it.
    for (int i = 0; i < COUNT; ++i)
        EXPECT_EQ(visibility.touched.contains(h.component(i)), i >= 10 && i < 20) << i;
}

TEST_F(LongListFoldTest, ItemsThatComeIntoViewDuringAFoldAreDrawnInPlace) {
    TrellinItemComponent* c = start(3, true); // the firing's way: unfold, then scroll
    for (int n = 1; n <= 8; ++n)
        tick(c);
    // Scrolling to 500 brings items into view mid-fold; they must be drawn in their places in the
    // stack at band 40.
    h.bar()->setValue(500);
    QCoreApplication::processEvents();
    expectStack(3, 40);
    tick(c);
    expectStack(3, 45);
    h.area.resize(420, 500); // the view grows
    h.settle();
    tick(c);
    expectStack(3, 50);
    finish(c);
    h.settle();
    for (int i = 0; i < COUNT; ++i) {
        EXPECT_FALSE(h.component(i)->isHidden()) << i;
        EXPECT_FALSE(h.component(i)->requiresSnapshotDraw()) << i;
    }
}

// With the window in the tray nothing can be seen: the fold takes no images and draws nothing,
// and still ends as every fold does.
TEST_F(FoldTest, AFoldOfAHiddenListTakesNoImages) {
    addColors();
    // The list is hidden before the fold; the fold still animates and holds its block, but takes
    // no images and leaves components live.
    h.area.hide();
    TrellinItemComponent* c = start(1, true);
    EXPECT_TRUE(c->isAnimating());
    EXPECT_EQ(dragBlocks(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(h.component(i)->requiresSnapshotDraw()) << i;
        EXPECT_FALSE(h.component(i)->isHidden()) << i;
    }
    EXPECT_EQ(finish(c), 21);
    EXPECT_TRUE(h.list->isExpanded(1));
    EXPECT_EQ(events.texts, std::vector<QString>{"opened: 1"});
    EXPECT_EQ(dragBlocks(), 0);
    h.area.show();
    h.settle();
    // Item 2 at 60 + 100 once item 1's body is open.
    EXPECT_EQ(h.component(2)->y(), 160);
}

// An alarm firing further down: the fold begins below the view, which nothing of it reaches
// until the item is scrolled into view.
TEST_F(LongListFoldTest, AFoldBelowTheViewLeavesTheViewAloneUntilItComesIntoIt) {
    TrellinItemComponent* c = start(30, true);
    for (int i = 0; i < COUNT; ++i)
        EXPECT_EQ(h.component(i)->requiresSnapshotDraw(), i == 30) << i;
    tick(c);
    h.bar()->setValue(800); // items 26 to 35 in view
    QCoreApplication::processEvents();
    expectStack(30, 5);
    for (int n = 2; n <= 20; ++n) {
        tick(c);
        expectStack(30, 5 * n);
    }
    finish(c);
    h.settle();
    EXPECT_TRUE(h.list->isExpanded(30));
    // Items 0 to 9, the first view, were never hidden or shown.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(visibility.touched.contains(h.component(i))) << i;
}
