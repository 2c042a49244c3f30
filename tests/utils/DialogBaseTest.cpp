/*
 * Tests the shared dialog foundation: ScreenBounds clamping, AbstractOrbinetDialog placement, the
 * OK/Cancel flow, the button row, frame layout, sizing, missing button text, and
 * MultiPaneAbstractDialog tab pages. ScriptedDialog turns every hook into a public field that a
 * test sets before show(), so each base behaviour can be checked one answer at a time. showActive
 * and visibleButtons are small helpers for focus-dependent key tests and for checking which
 * buttons are shown. All dialogs share one text bundle through texts().
 */
#include "utils/AbstractOrbinetDialog.h"
#include "utils/MultiPaneAbstractDialog.h"
#include "utils/ScreenBounds.h"
#include "utils/core/Failure.h"
#include "utils/core/Nls.h"

#include "TestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <limits>

namespace {

const Nls& texts() {
    // A function-local static is initialised once, on the first call, and is then shared by every
    // dialog in the run.
    static const Nls nls = Nls::load(QStringLiteral("veskal"));
    return nls;
}

// A dialog whose every hook answer is scripted.
class ScriptedDialog : public AbstractOrbinetDialog {
public:
    explicit ScriptedDialog(QWidget* owner = nullptr) : AbstractOrbinetDialog(owner, texts()) {}

    // Resetting either key to nullopt drops that button from the row, as
    // ButtonRowFollowsTheTextKeys checks.
    std::optional<QString> okKey = QStringLiteral("abstract-orbinet-dialog-ok");
    std::optional<QString> cancelKey = QStringLiteral("abstract-orbinet-dialog-cancel");
    // nullopt here makes the dialog packed and not resizable (see MinimumSizeOrPacked).
    std::optional<QSize> minimum = QSize(200, 200);
    QSize defaultSize{300, 300};
    QPixmap picture;
    std::vector<bool> acceptAnswers; // answered in turn; true once they run out
    int acceptCalls = 0;
    // Created without a parent and handed to the base through getContent.
    QWidget* content = new QLabel(QStringLiteral("content"));

protected:
    QWidget* getContent() override { return content; }
    QPixmap getDialogSidePicture() const override { return picture; }
    QSize getDefaultSize() const override { return defaultSize; }
    std::optional<QSize> getMinimumDialogSize() const override { return minimum; }
    std::optional<QString> getOkButtonNls() const override { return okKey; }
    std::optional<QString> getCancelButtonNls() const override { return cancelKey; }
    bool acceptDialog() override {
        // With acceptAnswers {false}, the first call returns false and any later call returns
        // true; acceptCalls counts every call.
        const int i = acceptCalls++;
        return i < int(acceptAnswers.size()) ? acceptAnswers[i] : true;
    }
};

// Three pages titled "Page 0" to "Page 2", each a new label showing its index.
class ThreePages : public MultiPaneAbstractDialog {
public:
    ThreePages() : MultiPaneAbstractDialog(nullptr, texts()) {}

protected:
    int getPageCount() const override { return 3; }
    QString getTitle(int index) const override { return QStringLiteral("Page %1").arg(index); }
    QWidget* getPage(int index) override { return new QLabel(QString::number(index)); }
};

// The whole primary screen geometry, including any taskbar area.
QRect screenArea() { return QGuiApplication::primaryScreen()->geometry(); }

// Shows the dialog and gives it the keyboard focus, as a click on it would.
void showActive(QDialog& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Window activation happens asynchronously, so the helper polls until the dialog really is the
    // active window.
    ASSERT_TRUE(testsupport::waitUntil([&dialog] { return QApplication::activeWindow() == &dialog; }));
}

// Filters on isVisible because a button with no text key still exists as a hidden child.
QList<QPushButton*> visibleButtons(const QWidget& dialog) {
    QList<QPushButton*> shown;
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->isVisible())
            shown << b;
    }
    return shown;
}

} // namespace

TEST(ScreenBounds, MovesIntoTheWorkAreaWithoutResizing) {
    struct Case {
        QRect rect;
        QMargins insets;
        QPoint expected;
    };
    const QRect screen(0, 0, 1024, 768);
    // The dialog keeps its size and only moves. For example, x 900 with width 300 on a 1024-wide
    // screen becomes 724, or 694 with a 30-pixel right inset. y 600 with height 300 and a bottom
    // inset of 40 becomes 768-40-300 = 428. When the rect is larger than the area, the far edge
    // wins: height 900 in a 708-high area starting at 20 gives 20+708-900 = -172.
    for (const Case& c : {Case{{-50, 10, 300, 300}, {}, {0, 10}},
                          {{900, 10, 300, 300}, {}, {724, 10}},
                          {{900, 10, 300, 300}, {0, 0, 30, 0}, {694, 10}},
                          {{10, -5, 300, 300}, {0, 20, 0, 0}, {10, 20}},
                          {{10, 600, 300, 300}, {0, 0, 0, 40}, {10, 428}},
                          {{0, 0, 300, 900}, {0, 20, 0, 40}, {0, -172}},
                          {{0, 0, 1200, 300}, {50, 0, 0, 0}, {-176, 0}},
                          {{100, 100, 300, 300}, {}, {100, 100}}}) {
        const QRect area = ScreenBounds::workArea(screen, c.insets);
        EXPECT_EQ(ScreenBounds::clampToWorkArea(c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height(), area),
                  c.expected)
            << c.rect.x() << "," << c.rect.y();
    }
}

TEST(ScreenBounds, ExtremeStoredValuesNeitherOverflowNorWrap) {
    constexpr int MAX = std::numeric_limits<int>::max();
    constexpr int MIN = std::numeric_limits<int>::min();
    const QRect area(0, 0, 800, 600);
    // Expected values like 600-MAX show the position is the area's far edge minus the size,
    // computed without overflow; MIN inputs clamp to the area's origin.
    EXPECT_EQ(ScreenBounds::clampToWorkArea(10, MAX, 260, MAX, area), QPoint(10, 600 - MAX));
    EXPECT_EQ(ScreenBounds::clampToWorkArea(MAX, MAX, MAX, MAX, area), QPoint(800 - MAX, 600 - MAX));
    EXPECT_EQ(ScreenBounds::clampToWorkArea(MIN, MIN, 260, 400, area), QPoint(0, 0));
    EXPECT_EQ(ScreenBounds::clampToWorkArea(0, 0, MIN, MIN, area), QPoint(0, 0));
}

TEST(AbstractOrbinetDialog, IsPlacedOnItsOwnerOrTheScreenAndKeptInside) {
    const QRect screen = screenArea();
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    struct Case {
        const char* name;
        bool withOwner;
        bool ownerShown;
        QSize size;
        QPoint expected;
    };
    // Without an owner, the dialog is centred on the screen: half the screen minus half of 300.
    const QPoint centred(screen.width() / 2 - 150, screen.height() / 2 - 150);
    for (const Case& c : {Case{"no owner", false, false, {300, 300}, centred},
                          {"hidden owner", true, false, {300, 300}, centred},
                          {"visible owner", true, true, {300, 300}, {-150, -150}},
                          {"odd sizes halve toward zero", true, true, {301, 301}, {-150, -150}},
                          {"taller than the screen", false, false, {300, screen.height() + 100},
                           {screen.width() / 2 - 150, -100}}}) {
        SCOPED_TRACE(c.name);
        // Visibility is set before frameGeometry is read, so the expected centre uses the owner's
        // state for this case.
        owner.setVisible(c.ownerShown);
        // Centred on the owner as it shows on the screen, frame included.
        const QRect o = owner.frameGeometry();
        ScriptedDialog dialog(c.withOwner ? &owner : nullptr);
        dialog.defaultSize = c.size;
        dialog.show();
        EXPECT_EQ(dialog.size(), c.size);
        // For a shown owner, the expected offset is added to the owner frame's centre; 301/2
        // truncates to 150, giving the same -150 as 300.
        const QPoint expected = c.ownerShown ? o.topLeft() + QPoint(o.width() / 2, o.height() / 2) + c.expected
                                             : c.expected;
        EXPECT_EQ(dialog.pos(), expected);
    }
}

TEST(AbstractOrbinetDialog, OkAsksTheDialogAndOnlyAnAcceptedOkCounts) {
    ScriptedDialog refusing;
    refusing.acceptAnswers = {false};
    showActive(refusing);
    refusing.getOkButton()->click();
    EXPECT_EQ(refusing.acceptCalls, 1);
    EXPECT_TRUE(refusing.isVisible());
    EXPECT_FALSE(refusing.wasAccepted());
    refusing.getCancelButton()->click();
    EXPECT_FALSE(refusing.isVisible());
    EXPECT_FALSE(refusing.wasAccepted());

    // The modal path: exec() returns once OK was accepted.
    ScriptedDialog accepting;
    // A zero-delay single shot runs once exec() has started its event loop; the accepted OK ends
    // exec().
    QTimer::singleShot(0, &accepting, [&accepting] { accepting.getOkButton()->click(); });
    accepting.exec();
    EXPECT_TRUE(accepting.wasAccepted());
    EXPECT_FALSE(accepting.isVisible());
}

TEST(AbstractOrbinetDialog, EscapeAndTheCloseBoxNeverAccept) {
    for (bool closeBox : {false, true}) {
        ScriptedDialog dialog;
        showActive(dialog);
        // close() stands in for the window's close box; neither path may call acceptDialog.
        if (closeBox)
            dialog.close();
        else
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << closeBox;
        EXPECT_FALSE(dialog.wasAccepted()) << closeBox;
        EXPECT_EQ(dialog.acceptCalls, 0);
    }
}

TEST(AbstractOrbinetDialog, ButtonRowFollowsTheTextKeys) {
    {
        SCOPED_TRACE("no Cancel key: OK alone, Escape closes, Enter accepts");
        ScriptedDialog dialog;
        dialog.cancelKey.reset();
        showActive(dialog);
        const QList<QPushButton*> shown = visibleButtons(dialog);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0], dialog.getOkButton());
        EXPECT_EQ(shown[0]->text(), "OK");
        // Without its key, the Cancel button still exists, with empty text, but is hidden.
        EXPECT_EQ(dialog.getCancelButton()->text(), "");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(dialog.wasAccepted());
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        SCOPED_TRACE("no OK key: Enter does nothing, not even with Cancel focused");
        ScriptedDialog dialog;
        dialog.okKey.reset();
        showActive(dialog);
        ASSERT_EQ(visibleButtons(dialog), QList<QPushButton*>{dialog.getCancelButton()});
        dialog.getCancelButton()->setFocus();
        // Return on the focused Cancel neither accepts nor closes, because there is no OK to act
        // as default.
        QTest::keyClick(dialog.getCancelButton(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.wasAccepted());
    }
    {
        SCOPED_TRACE("both: Enter with Cancel focused still means OK");
        ScriptedDialog dialog;
        showActive(dialog);
        dialog.getCancelButton()->setFocus();
        // Key_Enter here and Key_Return above are both expected to trigger the default OK.
        QTest::keyClick(dialog.getCancelButton(), Qt::Key_Enter);
        EXPECT_TRUE(dialog.wasAccepted());
    }
}

TEST(AbstractOrbinetDialog, FrameLayout) {
    ScriptedDialog dialog;
    dialog.picture = QPixmap(20, 40);
    dialog.picture.fill(Qt::white);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QPushButton* ok = dialog.getOkButton();
    QPushButton* cancel = dialog.getCancelButton();
    auto* picture = dialog.findChild<QLabel*>("sidePicture");
    ASSERT_NE(picture, nullptr);
    const QRect content = dialog.content->geometry();
    // Outer margin 8; the picture's frame, then 8 pixels to the content.
    EXPECT_EQ(picture->geometry().topLeft(), QPoint(8, 8));
    EXPECT_EQ(content.left(), picture->geometry().right() + 1 + 8);
    // The picture was filled white, so mid-grey at column 0 comes from the frame drawn around it.
    EXPECT_EQ(picture->grab().toImage().pixelColor(0, picture->height() / 2), QColor(128, 128, 128));
    // Buttons at the right end, 4 pixels apart, 8 below the content; OK 16 pixels wider than plain.
    EXPECT_EQ(cancel->geometry().right(), dialog.width() - 1 - 8);
    EXPECT_EQ(cancel->geometry().left(), ok->geometry().right() + 1 + 4);
    EXPECT_EQ(ok->geometry().top(), content.bottom() + 1 + 8);
    // A plain button with the same text gives the reference width that OK must exceed by 16.
    QPushButton plain(ok->text());
    EXPECT_EQ(ok->width(), plain.sizeHint().width() + 16);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->autoDefault());
}

TEST(AbstractOrbinetDialog, MinimumSizeOrPacked) {
    ScriptedDialog resizable;
    resizable.show();
    EXPECT_TRUE(resizable.isResizable());
    resizable.resize(150, 400);
    // The 200x200 minimum raises the width from 150 to 200; the height of 400 is kept.
    EXPECT_EQ(resizable.size(), QSize(200, 400));

    // Two routes lead to a packed dialog: the hook returns no minimum, or setResizable(false) is
    // called.
    for (bool byHook : {true, false}) {
        ScriptedDialog packed;
        if (byHook)
            packed.minimum.reset();
        else
            packed.setResizable(false);
        packed.show();
        EXPECT_FALSE(packed.isResizable());
        EXPECT_EQ(packed.size(), packed.sizeHint()) << byHook;
        // A packed dialog uses its size hint, not getDefaultSize's 300x300, and ignores later
        // resizes.
        EXPECT_NE(packed.size(), QSize(300, 300));
        packed.resize(500, 500);
        EXPECT_EQ(packed.size(), packed.sizeHint()) << byHook;
    }
}

TEST(AbstractOrbinetDialog, MissingButtonTextFailsAtTheFirstShowNotBefore) {
    ScriptedDialog dialog;
    dialog.okKey = QStringLiteral("no-such-key");
    // Construction and setting an unknown key raise nothing; the failure comes from the first
    // show, so exec() throws and the dialog never becomes visible.
    EXPECT_THROW(dialog.exec(), MissingResourceFailure);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(MultiPaneAbstractDialog, PagesInIndexOrderAndGotoPage) {
    // Tabs are built when the dialog is shown; this dialog starts on tab 0 with tabs on top.
    ThreePages dialog;
    dialog.show();
    QTabWidget* tabs = dialog.getTabbedPane();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Page 0");
    EXPECT_EQ(tabs->tabText(2), "Page 2");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::North);
    dialog.gotoPage(2);
    EXPECT_EQ(tabs->currentIndex(), 2);

    ThreePages early;
    early.gotoPage(1); // no tabs yet: applied when they are added
    early.show();
    EXPECT_EQ(early.getTabbedPane()->currentIndex(), 1);
}
