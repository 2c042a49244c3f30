/*
 * Drives the list's drag-and-drop with synthetic mouse and drag events. A press and a move on an
 * item's handle start a drag. Its blocking run is replaced through setDragExecutor, so each test
 * can play drag enter, move, leave and drop on the list inside it and then check what the drag
 * listener reports. The fixture lays out six items 30 rows high, so item i spans list rows 30i to
 * 30i+29, and it records each move announcement as text. Because the press lands 10 rows below a
 * handle's top, the drag image's top edge sits 10 rows above the pointer, and that edge picks the
 * drop place. Separate suites check the item transferable's formats, autoscrolling near the view's
 * edges, and memory use in a list of thousands.
 */
#include "TestSupport.h"
#include "TrellinTestSupport.h"
#include "jtrellin/helpers/TrellinDndListener.h"
#include "jtrellin/helpers/TrellinItemTransferable.h"
#include "jtrellin/helpers/UnsupportedFlavorFailure.h"
#include "jtrellin/model/DefaultTrellinItem.h"

#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <functional>
#include <optional>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace trellintest;

namespace {

// Sends the event straight to the widget, so it is handled before the call returns; the global
// position is mapped from the widget so both positions in the event agree.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press 10 pixels below the top of a handle, a move far enough to start a drag, and the release;
// with back, a further move to that point before the release.
void gesture(QWidget* handle, std::optional<QPoint> back = std::nullopt) {
    sendMouse(handle, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    // A 30-row move with the button held; in these tests this move starts the drag, and the
    // executor runs inside this call, before any release is sent.
    sendMouse(handle, QEvent::MouseMove, QPoint(10, 40), Qt::NoButton, Qt::LeftButton);
    if (back)
        sendMouse(handle, QEvent::MouseMove, *back, Qt::NoButton, Qt::LeftButton);
    const QPoint release = back.value_or(QPoint(10, 40));
    sendMouse(handle, QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
}

// Delivers only the scroll steps the drag handler has queued, never its repeat timer.
void runQueuedScrollSteps(TrellinDndListener* dnd) { QCoreApplication::sendPostedEvents(dnd, QEvent::MetaCall); }

// Every drag event is placed at x = 50 and offers both copy and move; a leave carries neither
// position nor data, so y and data are ignored for it.
void dragEvent(QWidget* list, QEvent::Type type, int y, const QMimeData* data) {
    if (type == QEvent::DragLeave) {
        QDragLeaveEvent e;
        QApplication::sendEvent(list, &e);
    } else if (type == QEvent::DragEnter) {
        QDragEnterEvent e(QPoint(50, y), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &e);
    } else {
        QDragMoveEvent e(QPoint(50, y), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &e);
    }
}

// Drops data at list y; returns whether the drop was accepted.
bool dropAt(QWidget* list, int y, const QMimeData* data) {
    // Enter and move come first so the listener sees the order of a real drag before the drop;
    // acceptance is read from the drop event after it is handled.
    dragEvent(list, QEvent::DragEnter, y, data);
    dragEvent(list, QEvent::DragMove, y, data);
    QDropEvent e(QPointF(50, y), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &e);
    return e.isAccepted();
}

class DndTest : public ::testing::Test {
protected:
    // Six button items named 0 to 5, laid out by settle before any test event is sent.
    DndTest() {
        for (int i = 0; i < 6; ++i)
            h.add(buttonItem(QString::number(i)));
        h.settle();
        h.list->addTrellinItemMovedListener(&moved);
    }
    TrellinDndListener* dnd() { return h.list->getTrellinDndListener(); }
    QWidget* plinth(int index) { return h.stub(index)->getPlinth(); }
    // Drags item index through the seam; during() plays the drag on the list.
    void drag(int index, std::function<Qt::DropAction(QDrag*)> during, std::optional<QPoint> back = std::nullopt) {
        // Reset for each drag so checks see only the drag just started; the executor stands in for
        // the blocking drag run, counts each call and hands during's result back as the drop
        // action.
        executed = 0;
        dnd()->setDragExecutor([this, during](QDrag* d) {
            ++executed;
            return during(d);
        });
        gesture(plinth(index), back);
    }
    void dragAndDrop(int index, int y) {
        // The drop is played at list row y inside the drag; its acceptance decides whether
        // MoveAction or IgnoreAction goes back.
        drag(index, [this, y](QDrag* d) {
            return dropAt(h.list, y, d->mimeData()) ? Qt::MoveAction : Qt::IgnoreAction;
        });
    }

    ListHarness h;
    MovedRecorder moved;
    int executed = 0;
};

} // namespace

TEST_F(DndTest, TheDropPutsTheItemAfterTheOneUnderTheImagesTopEdge) {
    struct Case {
        int from;
        int pointerY;
        QString expected;
    };
    // The image's top is pointerY - 10. At 45 it is row 35, inside item 1, so item 3 goes after
    // item 1, to index 2. At 5 it is row -5, above the list, so index 0. At 105 it is row 95,
    // inside item 3 itself, and nothing moves. At 145 it is row 135, in item 4, which is index 4
    // once item 3 is taken out. At 200 it is past the last item, so index 5.
    const std::vector<Case> cases = {
        {3, 45, "move: 3 to 2"}, {3, 15, "move: 3 to 1"}, {3, 5, "move: 3 to 0"}, {3, 105, ""},
        {3, 145, "move: 3 to 4"}, {3, 200, "move: 3 to 5"}, {0, 75, "move: 0 to 2"}, {5, 25, "move: 5 to 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointerY);
        // Cleared per case because the fixture's recorder keeps every announcement.
        moved.texts.clear();
        dragAndDrop(c.from, c.pointerY);
        EXPECT_EQ(executed, 1);
        EXPECT_EQ(moved.texts, c.expected.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.expected});
    }
}

TEST_F(DndTest, DropPositionsAreListCoordinates) {
    // A 100-row view scrolled by 60 rows: drops at 105 and 145 must give the same answers as
    // unscrolled, so drag positions are read in list rows, not view rows.
    h.area.resize(200, 100);
    h.settle();
    h.bar()->setValue(60);
    dragAndDrop(3, 105);
    EXPECT_TRUE(moved.texts.empty());
    dragAndDrop(3, 145);
    EXPECT_EQ(moved.texts, std::vector<QString>{"move: 3 to 4"});
}

TEST_F(DndTest, TheMovedItemLandsWhereTheCueWas) {
    // Registered after the recorder, Mover applies the announced move to the model, so the test
    // can see where the item lands.
    Mover mover(&h.model);
    h.list->addTrellinItemMovedListener(&mover);
    std::optional<QRect> cue;
    drag(3, [&](QDrag* d) {
        dragEvent(h.list, QEvent::DragEnter, 45, d->mimeData());
        dragEvent(h.list, QEvent::DragMove, 45, d->mimeData());
        // Read after the move and before the drop.
        cue = dnd()->cueBounds();
        return dropAt(h.list, 45, d->mimeData()) ? Qt::MoveAction : Qt::IgnoreAction;
    });
    ASSERT_TRUE(cue);
    EXPECT_EQ(cue->y(), 59); // below item 1
    EXPECT_EQ(h.model.toString(), "[0, 1, 3, 2, 4, 5]");
    h.settle();
    // Item 3, now at model index 2, starts at row 60, the boundary that the cue on rows 59 and 60
    // marked.
    EXPECT_EQ(h.list->findItemComponent(h.model.getTrellinItem(2))->y(), 60);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(h.component(i)->isHidden());
}

TEST_F(DndTest, WhileDraggingTheListShowsStillImagesTheDragImageAndTheCue) {
    const QImage before = h.list->grab().toImage();
    struct Seen {
        int pointerY;
        std::optional<QRect> cue;
        std::optional<QRect> image;
    };
    std::vector<Seen> seen;
    bool allHidden = true;
    QImage during;
    drag(3, [&](QDrag* d) {
        dragEvent(h.list, QEvent::DragEnter, 45, d->mimeData());
        // The image inside item 1, then above the list, then below the last item.
        for (int y : {45, 5, 200}) {
            dragEvent(h.list, QEvent::DragMove, y, d->mimeData());
            seen.push_back({y, dnd()->cueBounds(), dnd()->dragBounds()});
        }
        // Checked inside the drag: each of the six live components is hidden, and the list draws
        // still images in their place.
        for (int i = 0; i < 6; ++i)
            allHidden = allHidden && h.component(i)->isHidden();
        EXPECT_TRUE(dnd()->hasDragBackgrounds());
        during = h.list->grab().toImage();
        return Qt::IgnoreAction;
    });
    const int w = h.list->width();
    ASSERT_EQ(seen.size(), 3u);
    // The cue is two rows high and straddles the boundary it marks: rows 59 and 60 around the
    // boundary at 60 after item 1, and rows 179 and 180 around the list's end at 180; above the
    // list it is held at row 0.
    EXPECT_EQ(seen[0].cue, QRect(0, 59, w, 2));
    EXPECT_EQ(seen[1].cue, QRect(0, 0, w, 2)); // the image's top edge is above the list
    EXPECT_EQ(seen[2].cue, QRect(0, 179, w, 2)); // below the last item
    // The image is the full list width and one item high, its top 10 rows above the pointer: 45
    // gives 35 and 200 gives 190.
    EXPECT_EQ(seen[0].image, QRect(0, 35, w, 30));
    EXPECT_EQ(seen[2].image, QRect(0, 190, w, 30));
    EXPECT_TRUE(allHidden);
    // Points in items 2, 4 and 0, clear of the image and the cue at the last move, read the same
    // as the live list did before the drag.
    for (const QPoint& p : {QPoint(20, 75), QPoint(20, 130), QPoint(100, 15)})
        EXPECT_EQ(during.pixelColor(p), before.pixelColor(p));
    // The cue's row at the last move is drawn black.
    EXPECT_EQ(during.pixelColor(5, 179), QColor(Qt::black));
    // After the drag: live components again.
    EXPECT_FALSE(dnd()->hasDragBackgrounds());
    EXPECT_FALSE(dnd()->isDragging());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(h.component(i)->isHidden());
}

TEST_F(DndTest, EscapeEndsTheDragWithoutAMoveAndGivesTheFocusBack) {
    // A seventh item whose handle is a line edit, to hold the focus before the drag.
    auto* edit = new QLineEdit;
    h.add(std::make_shared<StubItem>("edit", edit, new ColorWidget(Qt::red)));
    h.settle();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.area));
    edit->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return edit->hasFocus(); }));
    drag(3, [&](QDrag* d) {
        dragEvent(h.list, QEvent::DragEnter, 45, d->mimeData());
        dragEvent(h.list, QEvent::DragMove, 45, d->mimeData());
        // While dragging, the edit has lost the focus; it must have it again once the drag ends.
        EXPECT_FALSE(edit->hasFocus());
        // Leaving the list takes the cue and the image away.
        dragEvent(h.list, QEvent::DragLeave, 0, d->mimeData());
        EXPECT_FALSE(dnd()->cueBounds());
        EXPECT_FALSE(dnd()->dragBounds());
        return Qt::IgnoreAction;
    });
    // The executor returned IgnoreAction, so nothing is announced.
    EXPECT_EQ(executed, 1);
    EXPECT_TRUE(moved.texts.empty());
    EXPECT_TRUE(edit->hasFocus());
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(h.component(i)->isHidden());
}

TEST_F(DndTest, DragImageIsTheHalfTransparentPlinthOverAGradient) {
    // An opaque blue handle and a 24-row handle drawn with an invalid QColor, both over red
    // bodies.
    h.add(std::make_shared<StubItem>("opaque", new ColorWidget(QColor(0, 0, 255)), new ColorWidget(Qt::red)));
    h.add(std::make_shared<StubItem>("clear", new ColorWidget(QColor()), new ColorWidget(Qt::red), 24));
    h.settle();
    const QImage opaque = h.component(6)->getDragImage();
    const QImage clear = h.component(7)->getDragImage();
    EXPECT_EQ(opaque.size(), QSize(h.list->width(), 30));
    EXPECT_EQ(clear.height(), 24);
    // Alpha is on a 0 to 255 scale: 0.8 gives 204 and 0.6 gives 153, within 2 either way.
    EXPECT_NEAR(qAlpha(opaque.pixel(5, 5)), 204, 2); // 0.5 + 0.6 * 0.5
    EXPECT_NEAR(qAlpha(clear.pixel(5, 5)), 153, 2);  // 0.6
}

TEST_F(DndTest, RefusedDragsNeitherStartNorClick) {
    // Button items have a QPushButton as their handle, which the cast relies on.
    auto* button = static_cast<QPushButton*>(plinth(2));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // Each refusal is a switch, on with true and off with false: a drag block held as a running
    // fold would hold it, or drag arranging turned off.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> refusals = {
        {"fold running",
         [this](bool on) { on ? dnd()->addDragBlock() : dnd()->removeDragBlock(); }},
        {"arranging off", [this](bool on) { h.list->setTrellinDragArrangeEnabled(!on); }}};
    for (const auto& [name, refuse] : refusals) {
        SCOPED_TRACE(name);
        refuse(true);
        // Back inside the button before the release: Qt would press it again on that move.
        drag(2, [](QDrag*) { return Qt::MoveAction; }, QPoint(12, 12));
        // Refused: no drag runs, the button is not left pressed and no click is sent.
        EXPECT_EQ(executed, 0);
        EXPECT_FALSE(button->isDown());
        EXPECT_EQ(clicks.count(), 0);
        refuse(false);
    }
    drag(2, [](QDrag*) { return Qt::IgnoreAction; }); // a drag that runs is no click either
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(clicks.count(), 0);
    // A plain click, with no drag distance, still reaches the button.
    QTest::mouseClick(button, Qt::LeftButton); // the button still works
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(DndTest, FailuresDuringADragAreReportedNotThrownIntoQt) {
    WarningCapture warnings;
    // The executor throws from inside the mouse move handler; the list must catch it, report it as
    // a warning and undo the drag state.
    EXPECT_NO_THROW(drag(2, [](QDrag*) -> Qt::DropAction { throw std::runtime_error("drag failed"); }));
    EXPECT_EQ(executed, 1);
    EXPECT_TRUE(warnings.contains("drag failed"));
    EXPECT_FALSE(dnd()->isDragging());
    EXPECT_FALSE(dnd()->hasDragBackgrounds());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(h.component(i)->isHidden());

    // A moved listener failing inside the drop.
    struct Failing : TrellinItemMovedListener {
        // Registered after the recorder, it throws while the drop announces the move.
        void trellinItemMoved(const TrellinItemMovedEvent&) override { throw std::runtime_error("move failed"); }
    } failing;
    h.list->addTrellinItemMovedListener(&failing);
    EXPECT_NO_THROW(dragAndDrop(3, 45));
    EXPECT_TRUE(warnings.contains("move failed"));
    EXPECT_FALSE(dnd()->isDragging());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(h.component(i)->isHidden());
}

TEST_F(DndTest, TheDraggedItemMayBeDeletedDuringTheDrag) {
    // QPointer lets the test see the handle and the drag object destroyed without touching freed
    // memory.
    QPointer<QWidget> handle = plinth(3);
    QPointer<QDrag> running;
    dnd()->setDragExecutor([&](QDrag* d) {
        running = d;
        h.model.remove(3); // announced: its component, the item and its handle go
        EXPECT_TRUE(handle.isNull());
        EXPECT_FALSE(running.isNull()); // the drag outlives its handle
        return Qt::IgnoreAction;
    });
    // Played by hand, with no release, because the handle is gone before a release could be sent
    // to it.
    sendMouse(handle, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    sendMouse(handle, QEvent::MouseMove, QPoint(10, 40), Qt::NoButton, Qt::LeftButton);
    ASSERT_FALSE(running.isNull());
    // The drag has ended while its drag object still lives; that object goes only with the
    // deferred deletes.
    EXPECT_FALSE(dnd()->isDragging());
    // Delivers pending deleteLater calls, which take the finished drag object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(running.isNull());
    ASSERT_EQ(h.model.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(h.component(i)->isHidden());
}

TEST_F(DndTest, AnItemWithoutAHandleCannotBeDragged) {
    auto* title = new QLabel("default");
    // A DefaultTrellinItem built from two labels: a press and move on its title start nothing.
    h.add(std::make_shared<DefaultTrellinItem>(title, new QLabel("body")));
    h.settle();
    dnd()->setDragExecutor([this](QDrag*) {
        ++executed;
        return Qt::IgnoreAction;
    });
    gesture(title);
    EXPECT_EQ(executed, 0);
}

TEST_F(DndTest, ForeignDrops) {
    QMimeData text;
    text.setText("just text");
    // Plain text is refused.
    EXPECT_FALSE(dropAt(h.list, 45, &text));
    auto stranger = buttonItem("stranger");
    TrellinItemTransferable foreign(stranger.get());
    EXPECT_TRUE(dropAt(h.list, 45, &foreign)); // completes, moves nothing
    EXPECT_TRUE(moved.texts.empty());
}

TEST(TrellinItemTransferableTest, OffersTheItemThenItsText) {
    auto item = buttonItem("the item");
    TrellinItemTransferable t(item.get());
    // The item format comes first, then plain text, and the static list matches the instance's.
    EXPECT_EQ(t.formats(), (QStringList{"application/x-trellin-item", "text/plain"}));
    EXPECT_EQ(TrellinItemTransferable::getTransferDataFlavors(), t.formats());
    EXPECT_EQ(TrellinItemTransferable::ITEM_FORMAT_NAME, "TrellinItem");
    EXPECT_TRUE(t.hasFormat("application/x-trellin-item"));
    // A MIME type with a charset parameter still matches text/plain.
    EXPECT_TRUE(t.isDataFlavorSupported("text/plain; charset=utf-8"));
    EXPECT_FALSE(t.hasFormat("image/png"));
    EXPECT_EQ(t.text(), "the item");
    // data() gives an empty array for an unknown format, while getTransferData throws
    // UnsupportedFlavorFailure for it.
    EXPECT_TRUE(t.data("image/png").isEmpty());
    // The item format carries the item's own address as a void pointer.
    EXPECT_EQ(t.getTransferData("application/x-trellin-item").value<void*>(), item.get());
    EXPECT_THROW(t.getTransferData("image/png"), UnsupportedFlavorFailure);
}

TEST(DndAutoscrollTest, ScrollsByTheBarsBlockIncrementNearTheEdges) {
    // A 100-row view over forty 30-row items; moveAt takes a view row, adds the bar's value to get
    // the list row, and then runs the queued scroll step.
    ListHarness h(QSize(200, 100));
    for (int i = 0; i < 40; ++i)
        h.add(buttonItem(QString::number(i)));
    h.settle();
    QMimeData data;
    data.setText("x");
    QScrollBar* bar = h.bar();
    const auto moveAt = [&](int vy) {
        dragEvent(h.list, QEvent::DragMove, bar->value() + vy, &data);
        runQueuedScrollSteps(h.list->getTrellinDndListener());
    };
    dragEvent(h.list, QEvent::DragEnter, 50, &data);
    // Row 50 is mid-view: no scroll. Row 90, near the bottom edge, scrolls down 10 per step, and
    // row 10, near the top, scrolls back 10. At 5 below the maximum a step stops at the maximum,
    // and the next one does nothing.
    moveAt(50);
    EXPECT_EQ(bar->value(), 0);
    moveAt(90);
    EXPECT_EQ(bar->value(), 10);
    moveAt(90);
    EXPECT_EQ(bar->value(), 20);
    moveAt(10);
    EXPECT_EQ(bar->value(), 10);
    bar->setValue(bar->maximum() - 5);
    moveAt(90);
    EXPECT_EQ(bar->value(), bar->maximum());
    moveAt(90);
    EXPECT_EQ(bar->value(), bar->maximum());

    // A resting pointer keeps scrolling.
    bar->setValue(0);
    // With the pointer held near the bottom, the repeat timer keeps stepping without further moves
    // until the leave stops it.
    moveAt(90);
    EXPECT_TRUE(testsupport::waitUntil([&] { return bar->value() >= 50; }));
    dragEvent(h.list, QEvent::DragLeave, 0, &data);
    EXPECT_FALSE(h.list->getTrellinDndListener()->isAutoscrolling());
}

TEST_F(DndTest, AnAutoscrollStepClearsTheDragImage) {
    // A 100-row view, where row 90 lies near the bottom edge and queues a scroll step.
    h.area.resize(200, 100);
    h.settle();
    std::optional<QRect> before, after;
    drag(1, [&](QDrag* d) {
        dragEvent(h.list, QEvent::DragEnter, 90, d->mimeData());
        dragEvent(h.list, QEvent::DragMove, 90, d->mimeData());
        before = dnd()->dragBounds();
        runQueuedScrollSteps(dnd());
        after = dnd()->dragBounds();
        dragEvent(h.list, QEvent::DragLeave, 0, d->mimeData());
        return Qt::IgnoreAction;
    });
    EXPECT_TRUE(before);
    EXPECT_EQ(h.bar()->value(), 10);
    // After the step has scrolled 10 rows, no drag image is left.
    EXPECT_FALSE(after);
}

// A drag in a long list takes still images of the items in view, and of the others only once
// they scroll into view: images of all the items of a list of thousands took gigabytes.
TEST(DndLongListTest, ImagesAreTakenOfTheItemsInViewAndOfThoseThatScrollIntoView) {
    // 3000 items alternating blue and red, 30 rows apart; a drag started on item 0 scrolls to far
    // items inside the executor and samples the middle of each.
    ListHarness h(QSize(400, 300));
    constexpr int COUNT = 3000;
    const auto colorOf = [](int i) { return i % 2 ? QColor(Qt::red) : QColor(Qt::blue); };
    const auto rgbOf = [&colorOf](int i) { return colorOf(i).rgba(); };
    for (int i = 0; i < COUNT; ++i)
        h.add(colorItem(QString::number(i), colorOf(i), Qt::yellow, QSize(10, 10)));
    h.settle();
    using testsupport::heapInUse;
    // Heap use before the drag, compared inside the executor while the drag's images are held.
    const qint64 before = heapInUse();
    qint64 grown = 0;
    std::vector<QRgb> seen;
    h.list->getTrellinDndListener()->setDragExecutor([&](QDrag*) {
        grown = heapInUse() - before;
        for (const int index : {1, COUNT / 2, COUNT / 2 + 1, COUNT - 1}) {
            // Item index starts at row index*30, one item below the view's top; index*30 -
            // view.top() + 15 is its middle row in the grabbed view.
            h.bar()->setValue(index * 30 - 30);
            const QRect view = h.list->visibleRect();
            seen.push_back(h.list->grab(view).toImage().pixel(5, index * 30 - view.top() + 15));
        }
        return Qt::IgnoreAction;
    });
    gesture(h.stub(0)->getPlinth());
    EXPECT_EQ(seen, (std::vector<QRgb>{rgbOf(1), rgbOf(COUNT / 2), rgbOf(COUNT / 2 + 1), rgbOf(COUNT - 1)}));
    // The memory check runs only when heapInUse gives a nonzero figure.
    if (before != 0)
        EXPECT_LT(grown, 16'000'000) << "an image of each of " << COUNT << " items";
}
