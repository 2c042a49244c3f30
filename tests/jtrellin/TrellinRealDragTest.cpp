// The real platform drag (QDrag::exec) from gesture to drop. It needs an X display: run
// the test program under xvfb-run with QT_QPA_PLATFORM=xcb; offscreen it is skipped.
#include "TestSupport.h"
#include "TrellinTestSupport.h"
#include "jtrellin/helpers/TrellinDndListener.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace trellintest;

namespace {

class RealDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs an X display (xvfb-run with QT_QPA_PLATFORM=xcb)";
        h = std::make_unique<ListHarness>();
        for (int i = 0; i < 6; ++i)
            h->add(buttonItem(QString::number(i)));
        h->settle();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&h->area));
        h->list->addTrellinItemMovedListener(&moved);
        h->list->addTrellinItemMovedListener(&mover);
    }
    QWindow* window() { return h->area.windowHandle(); }
    QPoint inWindow(QWidget* w, QPoint p) { return w->mapTo(&h->area, p); }

    // Presses 10 pixels into item index's plinth and starts the drag with a move; then
    // finish() runs inside the drag's own event loop.
    void drag(int index, std::function<void()> finish) {
        const QPoint start = inWindow(h->stub(index)->getPlinth(), QPoint(10, 10));
        // Ends a drag that went wrong instead of hanging the test.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] { QTest::keyClick(window(), Qt::Key_Escape); });
        guard.start(5000);
        QTest::mousePress(window(), Qt::LeftButton, {}, start);
        QTimer::singleShot(100, finish);
        QTest::mouseMove(window(), start + QPoint(0, 20));
        QCoreApplication::processEvents();
    }
    void moveTo(int listY) {
        const QPoint target = inWindow(h->list, QPoint(50, listY));
        QTest::mouseMove(window(), target + QPoint(0, 3));
        QTest::mouseMove(window(), target);
    }
    // What the X display shows of the list's rows y .. y + height - 1 (a fresh rendering would
    // repaint a stale cue away), right of the pointer, which the display draws in.
    QImage onScreen(int y, int height) {
        QCoreApplication::processEvents();
        const QPoint at = h->list->mapToGlobal(QPoint(POINTER_CLEAR_X, y));
        return h->area.screen()->grabWindow(0, at.x(), at.y(), h->list->width() - POINTER_CLEAR_X, height).toImage();
    }
    static constexpr int POINTER_CLEAR_X = 100;
    static bool allBlack(const QImage& rows) {
        for (int y = 0; y < rows.height(); ++y)
            for (int x = 0; x < rows.width(); ++x)
                if (rows.pixelColor(x, y) != QColor(Qt::black))
                    return false;
        return !rows.isNull();
    }

    std::unique_ptr<ListHarness> h;
    MovedRecorder moved;
    Mover mover{nullptr};
};

} // namespace

TEST_F(RealDragTest, DropsAnItemWhereThePointerLeavesIt) {
    mover.model = &h->model;
    drag(3, [this] {
        moveTo(45);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(h->list, QPoint(50, 45)));
    });
    ASSERT_TRUE(testsupport::waitUntil([this] { return !h->list->getTrellinDndListener()->isDragging(); }));
    EXPECT_EQ(moved.texts, std::vector<QString>{"move: 3 to 2"});
    EXPECT_EQ(h->model.toString(), "[0, 1, 3, 2, 4, 5]");
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(h->component(i)->isHidden());
}

TEST_F(RealDragTest, EscapeCancelsAndTheNextDragStillWorks) {
    mover.model = &h->model;
    drag(3, [this] {
        moveTo(45);
        QTest::keyClick(window(), Qt::Key_Escape);
    });
    ASSERT_TRUE(testsupport::waitUntil([this] { return !h->list->getTrellinDndListener()->isDragging(); }));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(h->list, QPoint(50, 45)));
    EXPECT_TRUE(moved.texts.empty());
    EXPECT_FALSE(h->list->getTrellinDndListener()->hasDragBackgrounds());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(h->component(i)->isHidden());

    drag(0, [this] {
        moveTo(75);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(h->list, QPoint(50, 75)));
    });
    ASSERT_TRUE(testsupport::waitUntil([this] { return !h->list->getTrellinDndListener()->isDragging(); }));
    EXPECT_EQ(moved.texts, std::vector<QString>{"move: 0 to 2"});
}

// The cue under an open item stays on the screen only while the dragged image's top edge is
// over that item: moving up to the item above leaves nothing of it behind.
TEST_F(RealDragTest, AMovedCueLeavesNothingBehindOnTheScreen) {
    h->list->setAnimationStep(100);
    h->list->expand(1); // item 1 spans 30 to 159
    ASSERT_TRUE(testsupport::waitUntil([this] { return h->list->isExpanded(1) && !h->list->isAnimating(1); }));
    h->settle();
    bool cueShown = false;
    QImage oldPlace;
    QImage rendered;
    bool newCueShown = false;
    drag(4, [&] {
        moveTo(45); // the image's top edge at 35, over item 1: the cue at its last row
        cueShown = allBlack(onScreen(159, 2));
        moveTo(20); // top edge at 10, over item 0: the cue at 29
        newCueShown = allBlack(onScreen(29, 2));
        oldPlace = onScreen(159, 2);
        rendered = h->list->grab(QRect(POINTER_CLEAR_X, 159, h->list->width() - POINTER_CLEAR_X, 2)).toImage();
        QTest::keyClick(window(), Qt::Key_Escape);
    });
    ASSERT_TRUE(testsupport::waitUntil([this] { return !h->list->getTrellinDndListener()->isDragging(); }));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(h->list, QPoint(50, 20)));
    EXPECT_TRUE(cueShown) << "the cue was drawn on the screen";
    EXPECT_TRUE(newCueShown);
    EXPECT_FALSE(allBlack(oldPlace)) << "a stale cue is left on the screen";
    EXPECT_EQ(oldPlace.convertToFormat(QImage::Format_RGB32), rendered.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(moved.texts.empty());
}
