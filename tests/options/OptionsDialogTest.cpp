/*
 * Drives the options dialog against a test host whose settings file lives in a temporary home. The
 * tests check its tabs and layout, page switching by keyboard, the ways to close it without
 * saving, and that OK asks each page, applies them all and writes the file once. Pages that refuse
 * OK are added by subclassing the dialog and appending to its page list. The fixture sends
 * ExceptionHandler reports into a list so tests can require that there were none, and counts
 * writes by which settings files exist.
 */
#include "options/AlarmPanel.h"
#include "options/DataPanel.h"
#include "options/OptionsDialog.h"
#include "options/PrintPanel.h"
#include "model/ExceptionHandler.h"
#include "utils/FontPickerDialog.h"

#include "ModalDriver.h"
#include "OptionsTestHost.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace optionstest;

namespace {

// A page that refuses OK and counts how often it was asked.
class RefusingPanel : public Panel {
public:
    using Panel::Panel;
    // Counts saves, so a test can show that no page was saved after a refusal.
    void save() override { ++saves; }
    QString getTitle() const override { return "Refuses"; }
    // Always refuses and records each call, so a test can see which refusing pages OK reached.
    bool accept() override {
        ++asked;
        return false;
    }
    int asked = 0;
    int saves = 0;
};

// The options dialog with two refusing pages after its own three.
class RefusingOptionsDialog : public OptionsDialog {
public:
    // The two pages are appended to _panels after the base constructor has run. The tests expect
    // them as the fourth and fifth tabs.
    RefusingOptionsDialog(CommandHost& host, OptionsChoosers choosers) : OptionsDialog(host, std::move(choosers)) {
        _panels.push_back(first = new RefusingPanel(this));
        _panels.push_back(second = new RefusingPanel(this));
    }
    RefusingPanel* first;
    RefusingPanel* second;
};

class OptionsDialogTest : public ::testing::Test, public OptionsHost {
protected:
    void SetUp() override {
        // Resets first so no state from an earlier test remains. Every report then lands in errors
        // as "title:message".
        ExceptionHandler::resetForTests();
        ExceptionHandler::setPresenter([this](const QString& t, const QString& m) { errors << t + ":" + m; });
        // Creates the user directory in the temporary home, where the settings file and its backup
        // are looked for.
        QDir().mkpath(home.userDir());
    }
    void TearDown() override {
        ExceptionHandler::setPresenter(nullptr);
        ExceptionHandler::closeLog();
        ExceptionHandler::resetForTests();
    }
    QString settingsFile() const { return home.userDir() + "/veskal-options.xml"; }
    QString settingsBackup() const { return home.userDir() + "/veskal-options-backup.xml"; }
    // How often the settings were written since the start (the first write leaves no backup).
    int saves() const {
        // Infers the write count from the files: no file means 0, a file alone means 1, and a file
        // plus backup means 2. More than two writes can't be told apart.
        if (!QFileInfo::exists(settingsFile()))
            return 0;
        return QFileInfo::exists(settingsBackup()) ? 2 : 1;
    }
    // The keyboard tests need this dialog to be the active window, so this waits until Qt reports
    // it.
    void showActive(QDialog& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(testsupport::waitUntil([&dialog] { return QApplication::activeWindow() == &dialog; }));
    }
    // Only visible buttons count, so a hidden button with the same text is skipped. Returns null
    // when none matches.
    static QPushButton* button(QWidget& dialog, const QString& text) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == text && b->isVisible())
                return b;
        return nullptr;
    }
    // Edits on two pages: the Alarm page's sound switch and the Print page's title.
    static void editTwoPages(OptionsDialog& dialog) {
        // The casts are unchecked and rely on the Alarm and Print pages being at indices 0 and 1.
        auto* alarm = static_cast<AlarmPanel*>(dialog.page(0));
        auto* print = static_cast<PrintPanel*>(dialog.page(1));
        alarm->alarmEnabledBox()->setChecked(false);
        // The OK test expects this first entry to save a snooze delay of 300.
        alarm->snoozeDurationList()->setCurrentIndex(0);
        print->headerTitleField()->setText("Shopping");
    }

    testsupport::TempHome home;
    QStringList errors;
};

} // namespace

TEST_F(OptionsDialogTest, ShowsThreeTabsOnAlarmWithOkAndCancelPacked) {
    OptionsDialog dialog(host, scripted.choosers());
    showActive(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Options");
    EXPECT_EQ(dialog.parentWidget(), &host.window) << "owned by the main window";
    QTabWidget* tabs = dialog.getTabbedPane();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Alarm");
    EXPECT_EQ(tabs->tabText(1), "Print");
    EXPECT_EQ(tabs->tabText(2), "Data");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_NE(dynamic_cast<AlarmPanel*>(tabs->widget(0)), nullptr);
    EXPECT_NE(dynamic_cast<PrintPanel*>(tabs->widget(1)), nullptr);
    EXPECT_NE(dynamic_cast<DataPanel*>(tabs->widget(2)), nullptr);
    ASSERT_NE(button(dialog, "OK"), nullptr);
    ASSERT_NE(button(dialog, "Cancel"), nullptr);
    EXPECT_TRUE(button(dialog, "OK")->isDefault());
    EXPECT_FALSE(dialog.isResizable());
    // The dialog must not be resizable, so its minimum and maximum sizes are equal and it is shown
    // at its size hint.
    EXPECT_EQ(dialog.size(), dialog.sizeHint()) << "packed to its pages, not 440 x 440";
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    // However tightly packed, the columns keep their shares: labels 0.3, the two button
    // columns 0.25 each with an 8-pixel gap between them.
    auto* alarm = static_cast<AlarmPanel*>(dialog.page(0));
    QPushButton* browse = alarm->browseButton();
    QPushButton* byDefault = alarm->defaultButton();
    // The left edge of the content area of the field's parent, where the label column begins.
    const int labelLeft = alarm->soundFileTextField()->parentWidget()->contentsRect().left();
    EXPECT_NEAR(byDefault->width(), browse->width(), 1);
    EXPECT_EQ(byDefault->x() - (browse->x() + browse->width()), 8);
    // The label column's share divided by a button column's share is 0.30 / 0.25 = 1.2, allowed
    // within 0.05.
    EXPECT_NEAR(double(browse->x() - labelLeft) / browse->width(), 0.30 / 0.25, 0.05);
    EXPECT_EQ(alarm->soundFileTextField()->x(), browse->x());
    dialog.reject();
}

TEST_F(OptionsDialogTest, ControlKeysTurnThePagesWhereverTheFocusIs) {
    OptionsDialog dialog(host, scripted.choosers());
    showActive(dialog);
    QTabWidget* tabs = dialog.getTabbedPane();
    // The first stop of the Tab key on the Alarm page is a drop-down list, which keeps
    // Ctrl+Tab to itself unless the dialog takes it first.
    static_cast<AlarmPanel*>(dialog.page(0))->snoozeDurationList()->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return QApplication::focusWidget() == static_cast<AlarmPanel*>(dialog.page(0))->snoozeDurationList();
    }));
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // Each key goes to whatever has focus, and the page index must follow. Ctrl+Tab on page 2
    // wraps to 0, and Ctrl+Shift+Backtab on page 0 wraps to 2.
    for (const Step& step : {Step{Qt::Key_Tab, Qt::ControlModifier, 1},
                             {Qt::Key_PageDown, Qt::ControlModifier, 2},
                             {Qt::Key_Tab, Qt::ControlModifier, 0},
                             {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
                             {Qt::Key_PageUp, Qt::ControlModifier, 1}}) {
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(tabs->currentIndex(), step.page) << step.key;
    }
    EXPECT_TRUE(dialog.isVisible());
    // Turning pages writes no settings.
    EXPECT_EQ(saves(), 0);
    dialog.reject();
}

TEST_F(OptionsDialogTest, CancelEscapeAndTheCloseBoxWriteNothing) {
    // A known title is stored before any dialog opens, so the reopened dialog can be seen to show
    // it rather than the discarded edit.
    options().setPrintTitle(QString("Old"));
    const OptionsData before = options().snapshot();
    const std::function<void(OptionsDialog&)> closers[] = {
        [](OptionsDialog& d) { QTest::mouseClick(button(d, "Cancel"), Qt::LeftButton); },
        [](OptionsDialog& d) {
            // Escape goes to the focused widget, or to the dialog when nothing has focus.
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
            QTest::keyClick(focus, Qt::Key_Escape);
        },
        [](OptionsDialog& d) { d.close(); },
    };
    // Each closing way gets a fresh dialog with the same edits. After each, both the in-memory
    // settings and the files must be unchanged.
    for (const auto& close : closers) {
        OptionsDialog dialog(host, scripted.choosers());
        showActive(dialog);
        editTwoPages(dialog);
        close(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.wasAccepted());
        EXPECT_EQ(options().snapshot().toXml(), before.toXml());
        EXPECT_EQ(saves(), 0);
    }
    // Made again, the dialog shows the stored values.
    OptionsDialog again(host, scripted.choosers());
    // The alarm box is checked again, so the cancelled uncheck never reached the stored settings.
    EXPECT_TRUE(static_cast<AlarmPanel*>(again.page(0))->alarmEnabledBox()->isChecked());
    EXPECT_EQ(static_cast<PrintPanel*>(again.page(1))->headerTitleField()->text(), "Old");
}

TEST_F(OptionsDialogTest, OkWritesEveryPageAndSavesOnce) {
    {
        // Without a change the settings are still written (so the backup rotates).
        options().setSnoozeDelay(1000); // no entry of the list
        OptionsDialog dialog(host, scripted.choosers());
        showActive(dialog);
        QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.wasAccepted());
        // One write leaves the settings file but no backup.
        EXPECT_EQ(saves(), 1);
        // The file holds exactly the in-memory settings as XML.
        EXPECT_EQ(testsupport::readFile(settingsFile()), options().snapshot().toXml());
        // A snooze delay that isn't in the list's entries survives an OK without edits.
        EXPECT_EQ(options().getSnoozeDelay(), 1000);
    }
    // Removing the file brings saves() back to 0, so the next block can again expect exactly one
    // write.
    QFile::remove(settingsFile());
    {
        OptionsDialog dialog(host, scripted.choosers());
        showActive(dialog);
        editTwoPages(dialog);
        static_cast<DataPanel*>(dialog.page(2))->confirmDeleteBox()->setChecked(false);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
        QTest::keyClick(focus, Qt::Key_Return); // Enter presses OK
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(saves(), 1);
        // Reads back what was written to disk, independently of the in-memory settings.
        const OptionsData saved = OptionsData::fromXml(testsupport::readFile(settingsFile()), QSize(1024, 768));
        EXPECT_FALSE(saved._alarmEnabled);
        EXPECT_EQ(saved._snoozeDelay, 300);
        EXPECT_EQ(saved._printTitle, "Shopping");
        // Unchecking the confirm box is stored as ignoring the delete confirmation.
        EXPECT_TRUE(saved._ignoreDeleteConfirm);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(OptionsDialogTest, ARefusingPageIsShownAndNothingIsSaved) {
    RefusingOptionsDialog dialog(host, scripted.choosers());
    showActive(dialog);
    editTwoPages(dialog);
    ASSERT_EQ(dialog.getTabbedPane()->count(), 5);
    QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.wasAccepted());
    // OK stops at the first refusing page, index 3, and shows it. The second refusing page is
    // never asked, and no page at all is saved.
    EXPECT_EQ(dialog.getTabbedPane()->currentIndex(), 3);
    EXPECT_EQ(dialog.first->asked, 1);
    EXPECT_EQ(dialog.second->asked, 0) << "later pages are not asked";
    EXPECT_EQ(dialog.first->saves + dialog.second->saves, 0);
    // The alarm edit on the first standard page was not applied either.
    EXPECT_TRUE(options().isAlarmSoundEnabled()) << "no page saved";
    EXPECT_EQ(saves(), 0);
    QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(saves(), 0);
}

TEST_F(OptionsDialogTest, PrintPageOpensTheFontPickerOverTheOptionsDialog) {
    if (QFontDatabase::families().isEmpty())
        GTEST_SKIP() << "no fonts";
    const QString family = QFontDatabase::families().first();
    // Uses the standard choosers instead of the scripted ones, so the real font picker opens.
    OptionsDialog dialog(host, OptionsChoosers::standard(host.getNls()));
    showActive(dialog);
    auto* print = static_cast<PrintPanel*>(dialog.page(1));
    dialog.getTabbedPane()->setCurrentIndex(1);
    // The callback is registered before the click that opens the modal picker, and the picker must
    // have the options dialog as its parent.
    testsupport::whenModal(
        [&](QWidget* window) {
            auto* picker = qobject_cast<FontPickerDialog*>(window);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->parentWidget(), &dialog);
            EXPECT_TRUE(picker->fontNameList()->selectedItems().isEmpty()) << "the row is at its default";
            picker->fontNameList()->item(0)->setSelected(true);
            picker->fontSizeList()->item(3)->setSelected(true); // 12
            picker->boldBox()->setChecked(true);
            QTest::mouseClick(button(*picker, "OK"), Qt::LeftButton);
        },
        &dialog);
    QTest::mouseClick(print->selectButton(PrintPanel::SUMMARY_FONT), Qt::LeftButton);
    // The field shows the family and size as "family, 12pt" in a bold font.
    EXPECT_EQ(print->fontField(PrintPanel::SUMMARY_FONT)->text(), family + ", 12pt");
    EXPECT_TRUE(print->fontField(PrintPanel::SUMMARY_FONT)->font().bold());
    QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
    // After OK, the stored summary font holds the chosen family, size 12 and the bold style.
    EXPECT_EQ(options().getPrintSummaryFont(), LightweightFont(family, 12, LightweightFont::BOLD));
}
