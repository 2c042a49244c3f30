/*
 * Tests that JPellowMessage callouts are placed against a target, stay one per target, close on
 * clicks and hierarchy changes, follow moves, clean up after failures, paint, and leave the focus
 * alone. The fixture shows a green dialog with a panel holding two line edits, at known screen
 * positions. FixedRenderer gives every message the same 142x70 bubble, so expected geometry does
 * not depend on fonts. The window is always 4 px wider and taller than the bubble (146x74), which
 * leaves room for the shadow. After a close, the registry entry goes at once, while deletion waits
 * for a DeferredDelete event, which `gone` polls for.
 */
#include "jpellowmessage/DefaultPellowRenderer.h"
#include "jpellowmessage/JPellowMessage.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using testsupport::waitUntil;

namespace {

// A bubble of a fixed size, so geometry does not depend on fonts.
class FixedRenderer : public PellowRenderer {
public:
    // Draws no text, so the paint test sees only the fill, the outline and the shadow.
    void renderText(QPainter&, const QString&, int, int, int) const override {}
    QSize getSize(const QString& message, int) const override {
        // An empty message is refused as the real renderer's would be; any other text gets the
        // same size.
        if (message.isEmpty())
            throw std::invalid_argument("empty");
        return {142, 70};
    }
    QPainterPath getOutline(int w, int h, int position) const override {
        // The real outline is reused so the pointer shape, and click hit-testing against it, match
        // the default renderer.
        return DefaultPellowRenderer().getOutline(w, h, position);
    }
    // The paint test checks for exactly this colour at a point inside the bubble.
    QColor getBackgroundColor() const override { return {255, 255, 128}; }
};

// A dialog at a known place holding a panel with the target field; the field's top is at
// screen (210, 300) and it is 20 px high.
class CalloutFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = std::make_unique<QDialog>();
        // A solid green owner lets the paint test tell the callout's transparent and
        // half-transparent pixels from its own fill.
        dialog->setAutoFillBackground(true);
        QPalette pal = dialog->palette();
        pal.setColor(QPalette::Window, Qt::green);
        dialog->setPalette(pal);
        // Trace of the target's screen position: x is 200 + 0 + 10 = 210 and y is 200 + 50 + 50 =
        // 300. Every expected position below depends on this, and the assertion at the end of
        // SetUp checks it.
        dialog->setGeometry(200, 200, 400, 300);
        panel = new QWidget(dialog.get());
        panel->setGeometry(0, 50, 400, 200);
        target = new QLineEdit(panel);
        target->setGeometry(10, 50, 200, 20);
        other = new QLineEdit(panel);
        other->setGeometry(10, 150, 200, 20);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        ASSERT_EQ(target->mapToGlobal(QPoint(0, 0)), QPoint(210, 300));
    }

    void TearDown() override {
        // Destroying the dialog deletes the panel and both fields; processing events then lets any
        // callouts still queued for deletion go before the next test.
        dialog.reset();
        QApplication::processEvents();
    }

    JPellowMessage* showFixed(QWidget* t, int position = JPellowMessage::POSITION_BELOW_TARGET) {
        // A shared renderer is passed for each callout; the position defaults to below the target.
        return JPellowMessage::show(t, QStringLiteral("message"), position, std::make_shared<FixedRenderer>());
    }

    // Deferred deletion of closed callouts happens on the next pass of the event loop.
    static bool gone(const QPointer<JPellowMessage>& p) {
        return waitUntil([&] {
            // Flushes pending deleteLater requests on each poll, so the QPointer turns null as
            // soon as the callout is really deleted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return p.isNull();
        });
    }

    std::unique_ptr<QDialog> dialog;
    QWidget* panel = nullptr;
    // Raw pointers owned through the Qt parent chain; they dangle once the dialog is reset.
    QLineEdit* target = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(CalloutFixture, WindowSitsAgainstTheTargetByPosition) {
    struct Case {
        int position;
        int top;
        int outlineEdge; // screen y of the pointer tip
    };
    // Traced for position 11: the top 228 plus the outline bottom 70 gives a tip at 298, which is
    // 2 px above the target's top at 300. For position 0, the top 318 is 2 px above the target's
    // bottom at 320, and the outline top is 0, so the tip is also at 318.
    const Case cases[] = {{11, 228, 298}, {1, 232, 302}, {0, 318, 318}, {10, 322, 322}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        JPellowMessage* p = showFixed(target, c.position);
        EXPECT_EQ(p->size(), QSize(146, 74));
        EXPECT_EQ(p->pos(), QPoint(210, c.top));
        const QRectF outline = p->getOutline().boundingRect();
        // Below-target positions point up from the outline's top; above-target positions point
        // down from its bottom.
        const int tip = (c.position == 0 || c.position == 10) ? c.top + int(outline.top())
                                                                : c.top + int(outline.bottom());
        EXPECT_EQ(tip, c.outlineEdge);
        EXPECT_TRUE(p->isVisible());
    }
}

TEST_F(CalloutFixture, OneCalloutPerTarget) {
    QPointer<JPellowMessage> a = showFixed(target);
    QPointer<JPellowMessage> b = showFixed(target);
    EXPECT_EQ(JPellowMessage::getPellowForTarget(target), b.data());
    // Showing a second callout for the same target closes and deletes the first.
    EXPECT_TRUE(gone(a));

    // Only the newer one still follows the target.
    const QPoint before = b->pos();
    // Window moves arrive asynchronously, hence the wait.
    dialog->move(dialog->pos() + QPoint(50, 30));
    EXPECT_TRUE(waitUntil([&] { return b->pos() == before + QPoint(50, 30); }));

    QPointer<JPellowMessage> c = showFixed(other);
    EXPECT_EQ(JPellowMessage::getPellowForTarget(other), c.data());
    EXPECT_EQ(JPellowMessage::getPellowForTarget(target), b.data());
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(c->isVisible());

    // Closing drops the registry entry at once, before deletion, and leaves the other target's
    // callout alone.
    b->close();
    EXPECT_EQ(JPellowMessage::getPellowForTarget(target), nullptr);
    EXPECT_EQ(JPellowMessage::getPellowForTarget(other), c.data());
    EXPECT_TRUE(gone(b));
}

TEST_F(CalloutFixture, ClosingAReplacedCalloutLeavesTheNewerOneRegistered) {
    JPellowMessage* a = showFixed(target);
    JPellowMessage* b = showFixed(target);
    // The replaced callout must not remove the entry that now belongs to b.
    a->close(); // a second close of the replaced callout
    EXPECT_EQ(JPellowMessage::getPellowForTarget(target), b);
    // Its base-class close keeps the registry right as well.
    static_cast<QWidget*>(b)->close();
    // Closing through the QWidget type still clears the entry, so unregistering does not depend on
    // which close is called.
    EXPECT_EQ(JPellowMessage::getPellowForTarget(target), nullptr);
}

TEST_F(CalloutFixture, ClickInsideTheBubbleCloses) {
    struct Case {
        QPoint press;
        QPoint release;
        bool closes;
    };
    // Points are in callout coordinates. The bubble spans columns 0 to 141 and the shadow 142 to
    // 145; only a press and release at the same spot inside the outline closes the callout.
    const Case cases[] = {
        {{60, 40}, {60, 40}, true},   // in the bubble
        {{144, 37}, {144, 37}, false}, // shadow strip on the right
        {{2, 21}, {2, 21}, false},    // outside the rounded corner
        {{60, 40}, {70, 45}, false},  // moved between press and release
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closes);
        // A callout that stayed open from the previous case is replaced here.
        QPointer<JPellowMessage> p = showFixed(target);
        QTest::mousePress(p.data(), Qt::LeftButton, {}, c.press);
        QTest::mouseRelease(p.data(), Qt::LeftButton, {}, c.release);
        EXPECT_EQ(JPellowMessage::getPellowForTarget(target) == nullptr, c.closes);
        if (!c.closes) {
            EXPECT_TRUE(p->isVisible());
        }
    }
}

TEST_F(CalloutFixture, ClosesWhenTheHierarchyChanges) {
    {
        QPointer<JPellowMessage> p = showFixed(target);
        // Hiding an ancestor of the target closes its callout.
        panel->hide();
        EXPECT_EQ(JPellowMessage::getPellowForTarget(target), nullptr);
        EXPECT_TRUE(gone(p));
        panel->show();
    }
    {
        QPointer<JPellowMessage> p = showFixed(target);
        // Qt hides a widget when it is reparented, which closes the callout; the widget is then
        // shown again for the next block.
        target->setParent(dialog.get());
        EXPECT_EQ(JPellowMessage::getPellowForTarget(target), nullptr);
        EXPECT_TRUE(gone(p));
        target->show();
    }
    {
        // An ancestor shown (added to a displayed hierarchy) closes it too.
        panel->hide();
        QPointer<JPellowMessage> p = showFixed(other);
        // Showing an ancestor also closes the callout, even though the target is now visible.
        panel->show();
        EXPECT_EQ(JPellowMessage::getPellowForTarget(other), nullptr);
        EXPECT_TRUE(gone(p));
    }
    {
        QPointer<JPellowMessage> p = showFixed(target);
        // Accepting the dialog hides it.
        dialog->accept();
        EXPECT_EQ(JPellowMessage::getPellowForTarget(target), nullptr);
        EXPECT_TRUE(gone(p));
    }
    // Showing afterwards works.
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_NE(showFixed(other), nullptr);
}

TEST_F(CalloutFixture, MinimisingAndRestoringTheWindowKeepTheCallout) {
    // Both the offscreen and the X11 platform tell the target it was hidden and shown again.
    struct HideShowCounter : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            // Counts Hide and Show events by adding the comparison results as 0 or 1.
            hidden += e->type() == QEvent::Hide;
            shown += e->type() == QEvent::Show;
            return false;
        }
        int hidden = 0;
        int shown = 0;
    } counter;
    target->installEventFilter(&counter);
    QPointer<JPellowMessage> p = showFixed(target);
    dialog->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return counter.hidden > 0; }));
    // Unlike hiding an ancestor, minimising keeps the callout registered and alive.
    EXPECT_EQ(JPellowMessage::getPellowForTarget(target), p.data());
    dialog->showNormal();
    ASSERT_TRUE(waitUntil([&] { return counter.shown > 0; }));
    EXPECT_EQ(JPellowMessage::getPellowForTarget(target), p.data());
    ASSERT_FALSE(p.isNull());
    target->removeEventFilter(&counter);
}

TEST_F(CalloutFixture, DeletingTheDialogLeavesNoDanglingEntry) {
    QPointer<JPellowMessage> p = showFixed(target);
    QPointer<JPellowMessage> q = showFixed(other);
    QWidget* t = target;
    dialog.reset();
    // Callouts may be deleted together with the dialog or be left to deferred deletion; either
    // result passes.
    EXPECT_TRUE(p.isNull() || gone(p));
    EXPECT_TRUE(q.isNull() || gone(q));
    // The saved pointer is only used as a lookup key here, after its widget is gone.
    EXPECT_EQ(JPellowMessage::getPellowForTarget(t), nullptr);
}

TEST_F(CalloutFixture, DeletingTheTargetClosesItsCallout) {
    QPointer<JPellowMessage> p = showFixed(other);
    QWidget* t = other;
    // Deleting the target itself unregisters its callout and deletes it.
    delete other;
    EXPECT_EQ(JPellowMessage::getPellowForTarget(t), nullptr);
    EXPECT_TRUE(gone(p));
}

TEST_F(CalloutFixture, FollowsMovesOfTheWindowAndOfAncestors) {
    JPellowMessage* p = showFixed(target, 11);
    const QPoint start = p->pos();
    dialog->move(dialog->pos() + QPoint(50, 30));
    EXPECT_TRUE(waitUntil([&] { return p->pos() == start + QPoint(50, 30); }));

    panel->move(panel->pos() + QPoint(7, 9));
    // Moving a child widget updates the callout at once, with no wait: 50 + 7 and 30 + 9.
    EXPECT_EQ(p->pos(), start + QPoint(57, 39));

    // A layout reacting to a resize of an ancestor shifts the target.
    auto* box = new QWidget(dialog.get());
    // The stretch pushes the field to the bottom of the box, so making the box 40 px taller moves
    // the field down 40.
    box->setGeometry(0, 0, 400, 100);
    auto* layout = new QVBoxLayout(box);
    layout->addStretch();
    auto* field = new QLineEdit;
    layout->addWidget(field);
    box->show();
    QApplication::processEvents();
    // A new callout is shown for the new field; the first one stays attached to target.
    p = showFixed(field, 0);
    const QPoint before = p->pos();
    box->resize(400, 140);
    EXPECT_TRUE(waitUntil([&] { return p->pos() == before + QPoint(0, 40); }));
    // With position 0, the window top sits 2 px above the field's bottom, as with 318 against 320
    // in the placement test.
    EXPECT_EQ(p->pos(), field->mapToGlobal(QPoint(0, field->height() - 2)));
}

TEST_F(CalloutFixture, FailuresLeaveNothingRegistered) {
    QPointer<JPellowMessage> old = showFixed(target);
    // A failing show on a target that already has a callout still removes the old one, and
    // registers nothing new.
    EXPECT_THROW(JPellowMessage::show(target, QString(), 0), std::invalid_argument);
    EXPECT_EQ(JPellowMessage::getPellowForTarget(target), nullptr);
    EXPECT_TRUE(gone(old));

    QLineEdit orphan;
    try {
        // A field that is in no window is refused with this exact message.
        JPellowMessage::show(&orphan, QStringLiteral("x"));
        FAIL() << "no failure";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Cannot show a JPellowMessage as target has not been added to window.");
    }
    EXPECT_THROW(JPellowMessage::show(nullptr, QStringLiteral("x")), std::logic_error);
    EXPECT_EQ(JPellowMessage::getPellowForTarget(&orphan), nullptr);
    // No callout left behind as a child of the dialog, whether at once or after deferred deletion.
    EXPECT_TRUE(dialog->findChildren<JPellowMessage*>().isEmpty() || waitUntil([&] {
        return dialog->findChildren<JPellowMessage*>().isEmpty();
    }));
}

TEST_F(CalloutFixture, PaintsBackdropShadowBubbleAndOutline) {
    JPellowMessage* p = showFixed(target, 0);
    const QImage image = p->grab().toImage();
    ASSERT_EQ(image.size(), QSize(146, 74));
    EXPECT_EQ(QColor(image.pixel(60, 40)), QColor(255, 255, 128));
    // Half black over the green owner in the shadow strip.
    const QColor shadow(image.pixel(144, 37));
    EXPECT_EQ(shadow.red(), 0);
    // A 50% black shadow over pure green gives green at about 128, with red and blue at 0.
    EXPECT_NEAR(shadow.green(), 128, 2);
    EXPECT_EQ(shadow.blue(), 0);
    // Left of the pointer the owner's content shows.
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(Qt::green));
    // The outline's right edge is dark.
    EXPECT_LT(QColor(image.pixel(142, 40)).lightness(), 100);
}

TEST_F(CalloutFixture, RealRendererMeasuresAndShowsItsText) {
    JPellowMessage* p = JPellowMessage::show(target, QStringLiteral("Please enter a valid time."), 11,
                                             std::make_shared<DefaultPellowRenderer>(110));
    // The real renderer is given 110 and still yields a 142-wide bubble; the height depends on how
    // the text wraps.
    EXPECT_EQ(p->width(), 142 + 4);
    EXPECT_GT(p->height(), 52 + 4);
    // The bubble's bottom, 4 px above the window's bottom, lands at 298, as with position 11 in
    // the placement test.
    EXPECT_EQ(p->pos().y() + p->height() - 4, 298);
    // Text is drawn somewhere inside the box.
    const QImage image = p->grab().toImage();
    // Counts dark pixels in an inner region, away from the outline, to show that the text was
    // drawn.
    int dark = 0;
    for (int y = 16; y < p->height() - 24; ++y)
        for (int x = 16; x < 126; ++x)
            dark += QColor(image.pixel(x, y)).lightness() < 100;
    EXPECT_GT(dark, 20);
}

TEST_F(CalloutFixture, ABubbleLargerThanTheScreenIsCutToIt) {
    // Wider and far taller than the screen: a window of that size would cost memory in
    // proportion to the text.
    QString message;
    // 20000 words of text make a bubble far taller than any screen.
    for (int i = 0; i < 20000; ++i)
        message += QStringLiteral("word ");
    JPellowMessage* p = JPellowMessage::show(target, message, JPellowMessage::POSITION_BELOW_TARGET,
                                             std::make_shared<DefaultPellowRenderer>(2000));
    const QSize room = target->screen()->availableGeometry().size();
    // The window is clamped to the screen's available size.
    EXPECT_EQ(p->size(), room);
    // The bubble is closed inside the window, with its shadow beside it.
    EXPECT_EQ(p->getOutline().boundingRect().bottomRight(), QPointF(room.width() - 4, room.height() - 4));
    EXPECT_EQ(p->grab().size(), room);
}

TEST_F(CalloutFixture, ShowingDoesNotTakeTheFocus) {
    // The offscreen platform activates every window it shows.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a real X display";
    dialog->activateWindow();
    target->setFocus();
    if (!QTest::qWaitForWindowActive(dialog.get()))
        GTEST_SKIP() << "window activation not available";
    ASSERT_TRUE(waitUntil([&] { return target->hasFocus(); }));
    JPellowMessage* p = showFixed(target, 11);
    QApplication::processEvents();
    EXPECT_TRUE(target->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), target);
    // The callout's own window does not become the focus window.
    EXPECT_NE(QGuiApplication::focusWindow(), p->windowHandle());
}
