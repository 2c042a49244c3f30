/*
 * Tests the About dialog, its site link, its hidden memory keys and the memory report behind them.
 * The host is a fake command host whose launcher records every URL it is asked to browse. When
 * `failure` is set, the launcher throws after recording, which lets one test follow a failed link
 * to its error box. `open` shows the dialog and waits until it is the active window, because
 * `press` sends keys to whichever widget has focus.
 */
#include "app/AboutDialog.h"
#include "app/MemoryReport.h"
#include "utils/JHtmlLabel.h"
#include "utils/core/Failure.h"

#include "../actions/FakeCommandHost.h"
#include "ModalDriver.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RecordingLauncher : public DesktopLauncher {
public:
    void open(const QString&) override {}
    // The URL is recorded before the throw, so a failed browse still shows up in `browsed`.
    void browse(const QUrl& url) override {
        browsed << url.toString();
        if (failure)
            throw IoFailure(*failure);
    }
    QStringList browsed;
    std::optional<QString> failure;
};

class AboutHost : public itemtest::FakeCommandHost {
public:
    using FakeCommandHost::FakeCommandHost;
    DesktopLauncher& launcher() override { return links; }
    RecordingLauncher links;
};

class AboutDialogTest : public ::testing::Test {
protected:
    std::unique_ptr<AboutDialog> open() {
        auto dialog = std::make_unique<AboutDialog>(host);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // Key presses reach only the active window, so each test waits for the dialog to become
        // active before typing.
        EXPECT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == dialog.get(); }));
        return dialog;
    }
    static void press(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Falls back to the window itself when nothing has focus yet.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }
    static QString siteLink(const JHtmlLabel& label) {
        // Takes the first href in the label's HTML, or an empty string when there is none.
        const auto match = QRegularExpression("<a href=\"([^\"]*)\">").match(label.text());
        return match.captured(1);
    }

    FakeModelHost items;
    // Declared after `items`, so `items` is already built when the host receives it.
    AboutHost host{items};
};

// The exact report layout, with each figure a non-negative whole number.
const QRegularExpression MEMORY_TEXT("^Memory usage:\n\nmaxMemory: \\d+\nfreeMemory: \\d+\ntotalMemory: \\d+\n$");

} // namespace

TEST(AboutText, IsTheExactHtmlWithTheRevisionWithoutDollars) {
    EXPECT_EQ(AboutDialog::aboutText("Veskal!"),
              "<html><body ><b style=\"font-size: 18pt;\">Veskal!</b><p>Version: 1.4"
              "<p><p><a href=\"https://veskal.example.org/\">https://veskal.example.org</a></p>"
              "<p><p style=\"font-size: 10pt;\">Rev: 29 </p></body></html>");
}

TEST_F(AboutDialogTest, ShowsPictureTextAndOnlyOkPacked) {
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "About");
    EXPECT_EQ(dialog->parentWidget(), &host.window);
    QList<QPushButton*> buttons;
    // Only visible buttons count, so any hidden ones the dialog keeps do not break the "only OK"
    // check.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->isVisible())
            buttons << b;
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "OK");
    auto* picture = dialog->findChild<QLabel*>("sidePicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(150, 303));
    auto* label = dialog->findChild<JHtmlLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), AboutDialog::aboutText("Veskal!"));
    EXPECT_FALSE(dialog->isResizable());
    EXPECT_EQ(dialog->size(), dialog->sizeHint()) << "packed";
    // At least the picture's 303 pixels plus 16 more, so the packed dialog does not crop the
    // picture.
    EXPECT_GE(dialog->height(), 303 + 16);
}

TEST_F(AboutDialogTest, OkEscapeAndTheCloseBoxCloseIt) {
    // Each closer gets a fresh dialog. Return closes it just as OK and Escape do.
    const std::function<void(AboutDialog&)> closers[] = {
        [](AboutDialog& d) { QTest::mouseClick(d.getOkButton(), Qt::LeftButton); },
        [](AboutDialog& d) { press(d, Qt::Key_Escape); },
        [](AboutDialog& d) { press(d, Qt::Key_Return); },
        [](AboutDialog& d) { d.close(); },
    };
    for (const auto& close : closers) {
        auto dialog = open();
        close(*dialog);
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(AboutDialogTest, TheLinkOpensTheSiteAndAFailureShowsItsBoxOverTheMainWindow) {
    auto dialog = open();
    auto* label = dialog->findChild<JHtmlLabel*>();
    ASSERT_NE(label, nullptr);
    emit label->linkActivated(siteLink(*label));
    EXPECT_EQ(host.links.browsed, QStringList({"https://veskal.example.org/"}));

    // From here on the launcher throws. The handler answers the resulting message box and checks
    // it is a critical box owned by the main window, not by the About dialog.
    host.links.failure = "no browser";
    QStringList boxes;
    testsupport::whenModal(
        [&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            boxes << box->windowTitle() + "|" + box->text();
            EXPECT_EQ(box->parentWidget(), &host.window);
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            box->accept();
        },
        dialog.get());
    emit label->linkActivated(siteLink(*label));
    // The box's title is the application name and its text is the failure prefixed with
    // "Exception: ".
    EXPECT_EQ(boxes, QStringList({"Veskal!|Exception: no browser"}));
    EXPECT_TRUE(dialog->isVisible()) << "the About box stays";
}

TEST_F(AboutDialogTest, HiddenKeysReportMemoryOverTheMainWindowWhileOpen) {
    auto dialog = open();
    // Ctrl+Shift+G only reclaims memory and shows nothing, while Ctrl+Shift+M shows one
    // information box with the report.
    press(*dialog, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(host.boxes.shown.empty()) << "reclaiming shows nothing";
    press(*dialog, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(host.boxes.shown.size(), 1u);
    const FakePrompts::Shown& box = host.boxes.shown[0];
    EXPECT_EQ(box.owner, &host.window) << "owned by the main window, not the About box";
    EXPECT_EQ(box.title, "Message");
    EXPECT_EQ(box.kind, Prompts::Kind::Information);
    EXPECT_TRUE(MEMORY_TEXT.match(box.text).hasMatch()) << box.text.toStdString();

    // Once the dialog is closed, the same keys on the main window must show no further box.
    dialog->close();
    host.window.show();
    QApplication::setActiveWindow(&host.window);
    ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == &host.window; }));
    press(host.window, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(host.boxes.shown.size(), 1u) << "the keys belong to the open About box only";
}

TEST(MemoryReport, FiguresAreConsistentAndReclaimKeepsThemSo) {
    const MemoryReport::Figures before = MemoryReport::figures();
    EXPECT_GT(before.maxMemory, 0u);
    EXPECT_GT(before.totalMemory, 0u);
    EXPECT_LE(before.freeMemory, before.totalMemory);
    EXPECT_TRUE(MEMORY_TEXT.match(MemoryReport::text(before)).hasMatch());
    // The initializer follows the field order maxMemory, freeMemory, totalMemory, so {3, 1, 2}
    // prints as maxMemory 3, freeMemory 1 and totalMemory 2.
    EXPECT_EQ(MemoryReport::text({3, 1, 2}), "Memory usage:\n\nmaxMemory: 3\nfreeMemory: 1\ntotalMemory: 2\n");
    // After reclaiming, the figures must still satisfy free ≤ total.
    MemoryReport::reclaim();
    const MemoryReport::Figures after = MemoryReport::figures();
    EXPECT_LE(after.freeMemory, after.totalMemory);
}
