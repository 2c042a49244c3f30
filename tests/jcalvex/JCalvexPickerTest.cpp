/*
 * Tests the picker, whose static show calls open it against a target widget, run a modal loop and
 * return an optional instant or an optional Calvex range once it closes. Because those calls
 * block, a PickerDriver created beforehand polls on a timer for the picker registered for the
 * target and runs the test's action inside the modal loop, closing a picker left open past a
 * deadline. PickerFixture supplies a shown main window whose 40 px strip at the top is the usual
 * target, with an en_US locale and the clock fixed at noon on 14 June 2006. The pure placement
 * function and the refusal of targets without a frame are tested as well.
 */
#include "jcalvex/DatePanel.h"
#include "jcalvex/DateTimeChooser.h"
#include "jcalvex/Footer.h"
#include "jcalvex/Header.h"
#include "jcalvex/JCalvexPicker.h"
#include "jcalvex/PickerPlacement.h"
#include "jcalvex/Selection.h"
#include "jcalvex/TimeEditor.h"
#include "jcalvex/HourMenu.h"
#include "jpellowmessage/JPellowMessage.h"

#include "CalvexTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace calvextest;
using testsupport::waitUntil;

namespace {

// Runs the action inside the picker's modal loop as soon as the picker for the target is
// shown; a picker still open after the deadline is cancelled so no test can hang.
class PickerDriver : public QObject {
public:
    // The 2 ms timer fires from inside the picker's modal loop, which is the only place the test
    // can act while a show call blocks.
    PickerDriver(QWidget* target, std::function<void(JCalvexPicker*)> action)
        : _target(target), _action(std::move(action)) {
        _timer.setInterval(2);
        connect(&_timer, &QTimer::timeout, this, [this] { poll(); });
        _timer.start();
        _clock.start();
    }
    bool ran() const { return _ran; }

private:
    // Acts once, on the first tick that finds a visible picker for the target; until then it keeps
    // polling, so a driver can be created before the show call that it serves.
    void poll() {
        JCalvexPicker* picker = JCalvexPicker::getPickerForTarget(_target);
        if (!_ran && picker && picker->isVisible()) {
            _ran = true;
            _action(picker);
            // The second deadline starts only after the action returns, because an action may
            // itself block in a nested show call.
            _deadlineFromAction.start();
        }
        // Five seconds after the driver was built, or three seconds after the action, a still
        // visible picker is reported as a failure and closed so that the show call returns.
        const bool late = _clock.elapsed() > 5000 || (_ran && _deadlineFromAction.elapsed() > 3000);
        if (late && picker && picker->isVisible()) {
            ADD_FAILURE() << "picker still open at the deadline";
            picker->close();
        }
        // The timer stops only once the action has run and the picker is gone or hidden; otherwise
        // it runs until the driver is destroyed.
        if (_ran && (!picker || !picker->isVisible()))
            _timer.stop();
    }

    QWidget* _target;
    std::function<void(JCalvexPicker*)> _action;
    QTimer _timer;
    QElapsedTimer _clock;
    QElapsedTimer _deadlineFromAction;
    bool _ran = false;
};

QPoint dayPoint(const DatePanel& panel, int day) {
    // Only DayOfMonthCells are searched, so a greyed day of a neighbouring month with the same
    // number is never hit; with no match the point is QPoint(), the panel's top left corner.
    for (const auto& cell : panel.getCells())
        if (auto* d = dynamic_cast<DayOfMonthCell*>(cell.get()); d && d->getText() == QString::number(day))
            return d->getBounds().center();
    return {};
}

void clickDay(JCalvexPicker* picker, int day) {
    // The point is in the DatePanel's own coordinates, which is where the mouse click is sent.
    QTest::mouseClick(picker->getDatePanel(), Qt::LeftButton, {}, dayPoint(*picker->getDatePanel(), day));
}

// A main window with a tool bar at a known place, like an item's tool bar.
class PickerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The strip keeps a fixed height of 40 at the top, with the stretch taking the rest, so
        // positions derived from its bottom edge are stable.
        window = std::make_unique<QMainWindow>();
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        toolbar = new QWidget;
        toolbar->setFixedHeight(40);
        layout->addWidget(toolbar);
        layout->addStretch();
        window->setCentralWidget(central);
        window->setGeometry(50, 50, 400, 200);
        window->show();
        // Waiting for exposure makes mapToGlobal return real screen positions before any picker is
        // placed against the strip.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        // Objects scheduled for deferred deletion are flushed after the window goes, so nothing
        // outlives the test.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    LocaleGuard locale{QLocale(QStringLiteral("en_US"))};
    // With the clock fixed, a picker opened without an instant shows June 2006 as today.
    ClockGuard clock{localMs(2006, 6, 14, 12, 0)};
    std::unique_ptr<QMainWindow> window;
    QWidget* toolbar = nullptr;
};

} // namespace

TEST(PickerPlacement, PlacesAgainstTheTargetInsideTheUsableArea) {
    const QRect available(0, 0, 1024, 738);
    const QSize dialog(239, 208);
    struct Case {
        QRect target;
        int position;
        QPoint expected;
    };
    // Worked cases with a 208 px high dialog: position 0 puts it at the target's bottom minus 2
    // (400 - 2 = 398) at the target's left; position 1 right-aligns it at 500 + 100 - 239 - 1 =
    // 360; position 2 puts it above at 300 - 208 + 2 = 94; 3 and the unknown 99 give the
    // right-aligned point above. Points are clamped into the area: 660 + 40 - 2 = 698 overflows,
    // so y becomes 738 - 208 = 530, x 900 becomes 1024 - 239 = 785, and negative values become 0.
    const Case cases[] = {
        {{300, 360, 200, 40}, 0, {300, 398}},  {{300, 660, 200, 40}, 0, {300, 530}},
        {{500, 360, 100, 40}, 1, {360, 398}},  {{300, 300, 200, 40}, 2, {300, 94}},
        {{500, 300, 100, 40}, 3, {360, 94}},   {{500, 300, 100, 40}, 99, {360, 94}},
        {{-50, 360, 200, 40}, 0, {0, 398}},    {{900, 360, 100, 40}, 0, {785, 398}},
        {{300, 100, 200, 40}, 2, {300, 0}},
        // A second monitor to the right keeps its picker.
        {{1500, 360, 100, 40}, 0, {1500, 398}},
    };
    for (const Case& c : cases) {
        // Targets at or right of x 1024 are measured against a second screen's area, so they keep
        // their own position.
        const QRect area = c.target.x() >= 1024 ? QRect(1024, 0, 1280, 1024) : available;
        EXPECT_EQ(PickerPlacement::place(c.position, c.target, dialog, area), c.expected)
            << c.target.x() << "," << c.target.y() << " pos " << c.position;
    }
}

// The instant carries 31.5 seconds past 9:17, and the result drops them, leaving the whole minute.
TEST_F(PickerFixture, OkReturnsTheInitialInstantToTheMinute) {
    std::optional<qint64> result;
    PickerDriver driver(toolbar, [](JCalvexPicker* p) {
        EXPECT_EQ(p->size(), QSize(239, 208));
        EXPECT_EQ(p->pos(), p->getTarget()->mapToGlobal(QPoint(0, p->getTarget()->height() - 2)));
        EXPECT_EQ(p->getHeader()->getMonthLabel()->text(), "June");
        EXPECT_EQ(p->getHeader()->getYearLabel()->text(), "2006");
        EXPECT_EQ(p->getFooter()->getTimeEditor()->getTextComponent()->text(), "09:17");
        // Header, grid and footer stack without a gap inside the one-pixel frame.
        // The header and the footer at their preferred heights inside the one-pixel frame,
        // the grid in what is left between them.
        const int footerHeight = p->getFooter()->sizeHint().height();
        // 207 is the 208 px height less the bottom frame pixel, so the footer's bottom edge meets
        // the frame whatever its preferred height is.
        EXPECT_EQ(p->getHeader()->geometry(), QRect(1, 1, 237, 28));
        EXPECT_EQ(p->getDatePanel()->geometry(), QRect(1, 29, 237, 146));
        EXPECT_EQ(p->getFooter()->geometry(), QRect(1, 207 - footerHeight, 237, footerHeight));
        EXPECT_LE(29 + 146, 207 - footerHeight);
        p->getFooter()->getOkButton()->click();
    });
    result = JCalvexPicker::showSingleSelectionWithTime(toolbar, localMs(2006, 6, 14, 9, 17) + 31'500);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(result, localMs(2006, 6, 14, 9, 17));
    // After the call returns, no picker is registered for the target any longer.
    EXPECT_EQ(JCalvexPicker::getPickerForTarget(toolbar), nullptr);
}

TEST_F(PickerFixture, CancelEscapeAndClosingReturnNone) {
    const std::function<void(JCalvexPicker*)> ways[] = {
        [](JCalvexPicker* p) { p->getFooter()->getCancelButton()->click(); },
        [](JCalvexPicker* p) { QTest::keyClick(p, Qt::Key_Escape); },
        [](JCalvexPicker* p) { static_cast<QWidget*>(p)->close(); },
    };
    // Each way gets a fresh driver, which is destroyed at the end of its iteration before the next
    // show call begins.
    for (const auto& way : ways) {
        PickerDriver driver(toolbar, way);
        EXPECT_EQ(JCalvexPicker::showSingleSelectionWithTime(toolbar, localMs(2006, 6, 14, 9, 17)), std::nullopt);
        EXPECT_TRUE(driver.ran());
    }
}

TEST_F(PickerFixture, DayClicksAndTheHourMenuChangeTheResult) {
    PickerDriver clickDayOnly(toolbar, [](JCalvexPicker* p) {
        clickDay(p, 20);
        p->getFooter()->getOkButton()->click();
    });
    // A day click replaces only the date; the time 9:17 is kept.
    EXPECT_EQ(JCalvexPicker::showSingleSelectionWithTime(toolbar, localMs(2006, 6, 14, 9, 17)),
              localMs(2006, 6, 20, 9, 17));

    PickerDriver hour(toolbar, [](JCalvexPicker* p) {
        clickDay(p, 20);
        DatePanel* grid = p->getDatePanel();
        // A right-click on a day opens the hour menu, and picking an entry rewrites the time
        // editor's text before OK is pressed.
        QTest::mouseClick(grid, Qt::RightButton, {}, dayPoint(*grid, 20));
        ASSERT_TRUE(grid->getHourMenu()->isVisible());
        grid->getHourMenu()->items()[7]->click(); // 15 : 00
        EXPECT_EQ(p->getFooter()->getTimeEditor()->getTextComponent()->text(), "15:00");
        p->getFooter()->getOkButton()->click();
    });
    EXPECT_EQ(JCalvexPicker::showSingleSelectionWithTime(toolbar, localMs(2006, 6, 14, 9, 17)),
              localMs(2006, 6, 20, 15, 0));
}

TEST_F(PickerFixture, WithoutAnInstantItOpensOnTodayAndWaitsForADay) {
    PickerDriver driver(toolbar, [](JCalvexPicker* p) {
        EXPECT_EQ(p->getHeader()->getMonthLabel()->text(), "June");
        // With no instant, OK and the time editor stay disabled until a day is picked; the
        // date-only result equals localMs(2006, 6, 3).
        EXPECT_FALSE(p->getFooter()->getOkButton()->isEnabled());
        EXPECT_FALSE(p->getFooter()->getTimeEditor()->isEnabled());
        clickDay(p, 3);
        EXPECT_TRUE(p->getFooter()->getOkButton()->isEnabled());
        p->getFooter()->getOkButton()->click();
    });
    EXPECT_EQ(JCalvexPicker::showSingleSelectionWithTime(toolbar, std::nullopt), localMs(2006, 6, 3));

    PickerDriver plain(toolbar, [](JCalvexPicker* p) {
        // The date-only picker builds no time editor at all.
        EXPECT_EQ(p->getFooter()->getTimeEditor(), nullptr);
        clickDay(p, 4);
        p->getFooter()->getOkButton()->click();
    });
    EXPECT_EQ(JCalvexPicker::showSingleSelection(toolbar, std::nullopt), localMs(2006, 6, 4));
}

TEST_F(PickerFixture, RangeComesBackInOrder) {
    PickerDriver driver(toolbar, [](JCalvexPicker* p) { p->getFooter()->getOkButton()->click(); });
    // The start is later than the end here, and OK returns the range with the two instants swapped
    // into order.
    const auto range = JCalvexPicker::showRangeSelectionWithTime(
        toolbar, Calvex(localMs(2006, 6, 20, 10, 0), localMs(2006, 6, 10, 8, 0)));
    ASSERT_TRUE(range);
    EXPECT_EQ(*range, Calvex(localMs(2006, 6, 10, 8, 0), localMs(2006, 6, 20, 10, 0)));

    PickerDriver cancel(toolbar, [](JCalvexPicker* p) { p->getFooter()->getCancelButton()->click(); });
    // Cancelling a range picker returns an empty optional.
    EXPECT_FALSE(JCalvexPicker::showRangeSelection(toolbar, std::nullopt));
}

TEST_F(PickerFixture, InvalidTimeKeepsThePickerOpenAndEnterClosesNothing) {
    PickerDriver driver(toolbar, [](JCalvexPicker* p) {
        TimeEditor* editor = p->getFooter()->getTimeEditor();
        // Keys go to the focus widget, as the user's do.
        p->activateWindow();
        editor->setFocus();
        ASSERT_TRUE(waitUntil([&] { return editor->hasFocus(); }));
        editor->getTextComponent()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25:00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(p->isVisible());
        // Return with the invalid 25:00 keeps the picker open and shows a callout on the editor
        // instead of closing the picker.
        EXPECT_NE(JPellowMessage::getPellowForTarget(editor), nullptr) << "Enter checks the time";
        p->getFooter()->getOkButton()->click();
        EXPECT_TRUE(p->isVisible());
        EXPECT_NE(JPellowMessage::getPellowForTarget(editor), nullptr);
        // A day click is refused too.
        clickDay(p, 20);
        // While the time is invalid a day click changes nothing: the selection stays on 14 June,
        // stored with the zero-based month 5.
        EXPECT_EQ(p->getSelection()->getStart(), YearMonthDay(2006, 5, 14));

        editor->getTextComponent()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("830"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(p->isVisible());
        // The typed 830 is normalised to 08:30, the editor still holds 48 entries and the callout
        // is gone, so the later OK closes the picker.
        EXPECT_EQ(editor->getTextComponent()->text(), "08:30");
        EXPECT_EQ(editor->count(), 48);
        EXPECT_EQ(JPellowMessage::getPellowForTarget(editor), nullptr);
        p->getFooter()->getOkButton()->click();
    });
    EXPECT_EQ(JCalvexPicker::showSingleSelectionWithTime(toolbar, localMs(2006, 6, 14, 9, 17)),
              localMs(2006, 6, 14, 8, 30));
}

TEST_F(PickerFixture, CalloutClosesWithThePicker) {
    QPointer<JPellowMessage> callout;
    PickerDriver driver(toolbar, [&](JCalvexPicker* p) {
        TimeEditor* editor = p->getFooter()->getTimeEditor();
        editor->getTextComponent()->selectAll();
        QTest::keyClicks(editor->getTextComponent(), QStringLiteral("99"));
        // checkTime refuses 99 and raises the callout, which is caught in a QPointer so its
        // deletion can be observed after cancelling.
        EXPECT_FALSE(p->checkTime());
        callout = JPellowMessage::getPellowForTarget(editor);
        p->getFooter()->getCancelButton()->click();
    });
    JCalvexPicker::showSingleSelectionWithTime(toolbar, localMs(2006, 6, 14, 9, 17));
    // Deferred deletes are flushed on every poll until the callout's QPointer turns null, so the
    // callout does not outlive the picker.
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return callout.isNull();
    }));
}

TEST_F(PickerFixture, ASecondPickerForTheTargetClosesTheFirst) {
    std::optional<qint64> inner;
    JCalvexPicker* first = nullptr;
    PickerDriver outer(toolbar, [&](JCalvexPicker* p) {
        first = p;
        QPointer<JCalvexPicker> firstGuard(p);
        // The nested driver serves a second show call for the same target made from inside the
        // first picker's modal loop.
        PickerDriver second(toolbar, [&](JCalvexPicker* q) {
            EXPECT_NE(q, first);
            EXPECT_EQ(JCalvexPicker::getPickerForTarget(toolbar), q);
            EXPECT_FALSE(firstGuard->isVisible());
            q->getFooter()->getOkButton()->click();
        });
        // This call blocks in a nested modal loop; the outer driver's three-second deadline starts
        // only after it returns.
        inner = JCalvexPicker::showSingleSelectionWithTime(toolbar, localMs(2006, 7, 1, 7, 0));
        EXPECT_TRUE(second.ran());
    });
    // Opening the second picker closes the first, so the outer call returns none while the inner
    // one returns its own OK result.
    EXPECT_EQ(JCalvexPicker::showSingleSelectionWithTime(toolbar, localMs(2006, 6, 14, 9, 17)), std::nullopt);
    EXPECT_EQ(inner, localMs(2006, 7, 1, 7, 0));
    EXPECT_EQ(JCalvexPicker::getPickerForTarget(toolbar), nullptr);
}

TEST_F(PickerFixture, FollowsTheTargetAndClosesWhenItIsHidden) {
    PickerDriver driver(toolbar, [&](JCalvexPicker* p) {
        const QPoint before = p->pos();
        // The picker follows the window by the same 50, 30 offset, so its position is compared
        // with the old one plus that offset.
        window->move(window->pos() + QPoint(50, 30));
        EXPECT_TRUE(waitUntil([&] { return p->pos() == before + QPoint(50, 30); }));
        // Hiding the target closes the picker, and the outer call returns none.
        toolbar->hide();
    });
    EXPECT_EQ(JCalvexPicker::showSingleSelectionWithTime(toolbar, localMs(2006, 6, 14, 9, 17)), std::nullopt);
    EXPECT_EQ(JCalvexPicker::getPickerForTarget(toolbar), nullptr);
}

TEST_F(PickerFixture, TargetsOutsideAFrameAreRefused) {
    const char* message = "Cannot show a JCalvexPicker as target has not been added to frame.";
    // Each refused target must throw std::logic_error with exactly this message and leave no
    // picker registered for it.
    auto expectRefused = [&](QWidget* target) {
        try {
            JCalvexPicker::showSingleSelectionWithTime(target, std::nullopt);
            ADD_FAILURE() << "no failure";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(JCalvexPicker::getPickerForTarget(target), nullptr);
    };
    QLineEdit orphan;
    expectRefused(&orphan);
    expectRefused(nullptr);
    QDialog lonely;
    auto* inDialog = new QLineEdit(&lonely);
    expectRefused(inDialog);
    // A bare widget standing alone as a window, with or without a title bar, is no frame.
    for (Qt::WindowFlags flags : {Qt::WindowFlags(Qt::Window), Qt::Window | Qt::FramelessWindowHint}) {
        QWidget bare(nullptr, flags);
        bare.setGeometry(100, 100, 200, 100);
        bare.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bare));
        expectRefused(new QLineEdit(&bare));
    }

    // A dialog owned by the main window leads to its frame.
    QDialog owned(window.get());
    auto* field = new QLineEdit(&owned);
    // frameOf climbs from the field through the dialog's owner to the main window, and from the
    // strip straight to it.
    EXPECT_EQ(JCalvexPicker::frameOf(field), window.get());
    EXPECT_EQ(JCalvexPicker::frameOf(toolbar), window.get());
    // A main window without a title bar is still one.
    QMainWindow undecorated(nullptr, Qt::FramelessWindowHint);
    auto* inUndecorated = new QLineEdit(&undecorated);
    // A frameless QMainWindow still counts as a frame even though it is never shown.
    EXPECT_EQ(JCalvexPicker::frameOf(inUndecorated), &undecorated);
}

TEST_F(PickerFixture, TheOldPickerIsClosedBeforeATargetWithoutAFrameIsRefused) {
    // The field's dialog belongs to a second dialog owned by the main window. Giving that
    // second dialog up leaves the field without a frame but is no change to the field's own
    // window, so its picker stays open until the next call.
    auto* outer = new QDialog(window.get());
    auto* inner = new QDialog(outer);
    auto* field = new QLineEdit(inner);
    bool refused = false;
    PickerDriver driver(field, [&](JCalvexPicker* p) {
        QPointer<JCalvexPicker> old(p);
        // Detaching the outer dialog leaves the field without a frame, yet the already open picker
        // stays visible and registered until the next show call.
        outer->setParent(nullptr, Qt::Dialog);
        ASSERT_TRUE(old->isVisible());
        ASSERT_EQ(JCalvexPicker::getPickerForTarget(field), p);
        try {
            JCalvexPicker::showSingleSelectionWithTime(field, localMs(2006, 7, 1, 7, 0));
        } catch (const std::logic_error& e) {
            refused = true;
            EXPECT_STREQ(e.what(), "Cannot show a JCalvexPicker as target has not been added to frame.");
        }
        // The refused call still closes and unregisters the old picker, while its object lives on.
        ASSERT_FALSE(old.isNull());
        EXPECT_FALSE(old->isVisible());
        EXPECT_EQ(JCalvexPicker::getPickerForTarget(field), nullptr);
        // Nothing new was built.
        EXPECT_EQ(window->findChildren<JCalvexPicker*>().size(), 1);
    });
    EXPECT_EQ(JCalvexPicker::showSingleSelectionWithTime(field, localMs(2006, 6, 14, 9, 17)), std::nullopt);
    EXPECT_TRUE(driver.ran());
    EXPECT_TRUE(refused);
    // Once detached, the outer dialog no longer belongs to the window and is deleted here with its
    // children.
    delete outer;
}

TEST_F(PickerFixture, ShowingAHiddenAncestorClosesThePicker) {
    auto* hidden = new QWidget(window->centralWidget());
    hidden->setGeometry(0, 100, 300, 40);
    auto* field = new QLineEdit(hidden);
    field->setGeometry(10, 10, 100, 20);
    // The field starts inside a hidden parent, yet the picker still opens against it.
    hidden->hide();
    PickerDriver driver(field, [&](JCalvexPicker* p) {
        // Showing the hidden ancestor closes the open picker, so the call returns none and nothing
        // stays registered.
        hidden->show();
        EXPECT_FALSE(p->isVisible());
    });
    EXPECT_EQ(JCalvexPicker::showSingleSelectionWithTime(field, localMs(2006, 6, 14, 9, 17)), std::nullopt);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(JCalvexPicker::getPickerForTarget(field), nullptr);
}

TEST_F(PickerFixture, ResizingTheWindowMovesAPickerAlignedToTheRight) {
    PickerDriver driver(toolbar, [&](JCalvexPicker* p) {
        auto expected = [&] {
            // Aligned to the bottom right, the picker's left edge sits at the strip's width minus
            // JCalvexPicker::WIDTH minus 1, at the same 2 px overlap with the bottom.
            return toolbar->mapToGlobal(QPoint(toolbar->width() - JCalvexPicker::WIDTH - 1, toolbar->height() - 2));
        };
        EXPECT_EQ(p->pos(), expected());
        const int widthBefore = toolbar->width();
        // Widening the window by 120 px widens the strip through the layout, and the right-aligned
        // picker moves along with it while staying open.
        window->resize(window->width() + 120, window->height());
        EXPECT_TRUE(waitUntil([&] { return toolbar->width() == widthBefore + 120; }));
        EXPECT_TRUE(waitUntil([&] { return p->pos() == expected(); }));
        EXPECT_TRUE(p->isVisible());
        p->getFooter()->getOkButton()->click();
    });
    EXPECT_EQ(JCalvexPicker::showSingleSelectionWithTime(toolbar, localMs(2006, 6, 14, 9, 17),
                                                         JCalvexPicker::ALIGN_BOTTOM_RIGHT_TARGET),
              localMs(2006, 6, 14, 9, 17));
    EXPECT_TRUE(driver.ran());
}

TEST_F(PickerFixture, ChooserSeamOpensThePicker) {
    PickerDriver driver(toolbar, [](JCalvexPicker* p) { p->getFooter()->getOkButton()->click(); });
    // The chooser returned by JCalvexChooser::instance opens the same picker through the
    // DateTimeChooser interface, here with a position of 0, and returns the unchanged instant on
    // OK.
    DateTimeChooser& chooser = JCalvexChooser::instance();
    EXPECT_EQ(chooser.showSingleSelectionWithTime(toolbar, localMs(2006, 6, 14, 9, 17), 0),
              localMs(2006, 6, 14, 9, 17));
}
