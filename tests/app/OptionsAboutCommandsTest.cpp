// The Options and About commands of the main window's menus, with the real dialogs.
#include "actions/AboutAction.h"
#include "actions/OptionsAction.h"
#include "app/AboutDialog.h"
#include "model/ModelStore.h"
#include "model/StoppableRunnable.h"
#include "model/TodoItem.h"
#include "options/DataPanel.h"
#include "options/OptionsDialog.h"

#include "ModalDriver.h"
#include "UITestFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// command looks an entry up by the position of its menu in the menu bar and its exact text,
// mnemonic ampersand included; button finds a visible push button by its text. Both return null
// when nothing matches.
class OptionsAboutCommandsTest : public UITestFixture {
protected:
    QAction* command(int menu, const QString& text) {
        for (QAction* a : ui->menuBar()->actions()[menu]->menu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    static QPushButton* button(QWidget* dialog, const QString& text) {
        // Only visible buttons count, so a hidden button with the same text is passed over.
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == text && b->isVisible())
                return b;
        return nullptr;
    }
    QString settingsBackup() const { return home.userDir() + "/veskal-options-backup.xml"; }
};

} // namespace

TEST_F(OptionsAboutCommandsTest, OptionsOpensOverTheMainWindowAndOnlyOkSaves) {
    start();
    ui->show();
    QAction* options = command(0, "&Options...");
    ASSERT_NE(dynamic_cast<OptionsAction*>(options), nullptr);
    EXPECT_TRUE(options->isEnabled());
    // Start-up saved the settings; from here on every write shows.
    QFile::remove(optionsFile());
    // The backup is removed too, so the test can tell whether saving with OK left one behind.
    QFile::remove(settingsBackup());

    // Each whenModal is given missed to update; the test requires it to be 0 once the dialogs are
    // closed.
    int missed = 0;
    // The handler is registered before trigger, since trigger does not return until the modal
    // dialog has been closed by it.
    testsupport::whenModal(
        [&](QWidget* window) {
            auto* dialog = qobject_cast<OptionsDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->parentWidget(), ui.get());
            QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
        },
        nullptr, std::chrono::milliseconds(5000), &missed);
    options->trigger();
    EXPECT_FALSE(QFileInfo::exists(optionsFile())) << "Cancel writes nothing";

    testsupport::whenModal(
        [&](QWidget* window) { QTest::mouseClick(button(window, "OK"), Qt::LeftButton); }, nullptr,
        std::chrono::milliseconds(5000), &missed);
    options->trigger();
    EXPECT_EQ(missed, 0);
    EXPECT_TRUE(QFileInfo::exists(optionsFile())) << "OK writes the settings";
    EXPECT_FALSE(QFileInfo::exists(settingsBackup())) << "once";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(OptionsAboutCommandsTest, ANewDataDirectoryReceivesTheListAtShutDownAndIsReadNextTime) {
    start();
    ui->show();
    ui->getModel()->add(TodoItem::create(*ui, "moves along"));
    QTemporaryDir elsewhere;
    int missed = 0;
    testsupport::whenModal(
        [&](QWidget* window) {
            auto* dialog = qobject_cast<OptionsDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            // Page 2 of the tabbed pane is the Data page, which is why it can be cast to
            // DataPanel.
            dialog->getTabbedPane()->setCurrentIndex(2);
            auto* data = static_cast<DataPanel*>(dialog->page(2));
            // The directory dialog: the user types the folder and presses Select.
            testsupport::whenModal(
                [&](QWidget* chooser) {
                    auto* files = qobject_cast<QFileDialog*>(chooser);
                    ASSERT_NE(files, nullptr);
                    EXPECT_EQ(files->parentWidget(), ui.get()) << "owned by the main window";
                    EXPECT_EQ(files->windowTitle(), "Data File");
                    auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                    ASSERT_NE(name, nullptr);
                    // fileNameEdit is the name field of Qt's widget-based file dialog: typing the
                    // folder there and pressing Select chooses it.
                    name->setText(elsewhere.path());
                    QTest::mouseClick(button(files, "Select"), Qt::LeftButton);
                },
                dialog, std::chrono::milliseconds(5000), &missed);
            QTest::mouseClick(data->browseButton(), Qt::LeftButton);
            EXPECT_EQ(data->dataFileTextField()->text(), elsewhere.path());
            QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
        },
        nullptr, std::chrono::milliseconds(5000), &missed);
    command(0, "&Options...")->trigger();
    ASSERT_EQ(missed, 0);
    EXPECT_EQ(ui->getOptions()->getDataDirectory(), elsewhere.path());
    EXPECT_TRUE(savedOptions()._dataDirectory == elsewhere.path());
    EXPECT_TRUE(prompts.shown.empty()) << "a writable directory needs no warning";

    // Calling hook runs the shut-down, which saves the list; it is then cleared so that shut-down
    // is not run a second time.
    hook();
    hook = nullptr;
    const QString moved = elsewhere.filePath("veskal-data.xml");
    ASSERT_TRUE(QFileInfo::exists(moved)) << "the shut-down saves into the new directory";
    EXPECT_EQ(ModelStore::fromXml(testsupport::readFile(moved)).at(0).summary, "moves along");
    // TearDown then SetUp restart the fixture within this test, so start reads the settings just
    // saved, as the next run of the program would.
    TearDown();
    SetUp();
    start();
    ASSERT_EQ(ui->getModel()->getSize(), 1) << "the next start reads the list from there";
    EXPECT_EQ(ui->getModel()->getItem(0)->getSummary(), "moves along");
}

// An empty data directory in the settings file is the per-user directory: the list is read
// from there, the Data page reads "Default", and the list is saved there again.
TEST_F(OptionsAboutCommandsTest, AnEmptyDataDirectoryIsTheDefaultOne) {
    // The settings name an empty data directory, and the list is written at the default data file,
    // where it must be found.
    testsupport::writeFile(optionsFile(), "<Options>\n  <__dataDirectory></__dataDirectory>\n</Options>");
    testsupport::writeFile(dataFile(), ModelStore::toXml({TodoItem::Fields{"stays home", "", 0, false, 1}}));
    start();
    ui->show();
    ASSERT_EQ(ui->getModel()->getSize(), 1);
    EXPECT_EQ(ui->getModel()->getItem(0)->getSummary(), "stays home");
    int missed = 0;
    testsupport::whenModal(
        [&](QWidget* window) {
            auto* dialog = qobject_cast<OptionsDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            dialog->getTabbedPane()->setCurrentIndex(2);
            EXPECT_EQ(static_cast<DataPanel*>(dialog->page(2))->dataFileTextField()->text(), "Default");
            QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
        },
        nullptr, std::chrono::milliseconds(5000), &missed);
    command(0, "&Options...")->trigger();
    ASSERT_EQ(missed, 0);
    // The empty directory is saved back as no directory at all, not as an empty path.
    EXPECT_EQ(savedOptions()._dataDirectory, std::nullopt);

    ui->getModel()->getItem(0)->setSummary("still home");
    hook();
    hook = nullptr;
    EXPECT_EQ(ModelStore::fromXml(testsupport::readFile(dataFile())).at(0).summary, "still home");
}

TEST_F(OptionsAboutCommandsTest, AboutOpensOverTheMainWindowWithItsHiddenMemoryReport) {
    start();
    ui->show();
    QAction* about = command(1, "&About...");
    ASSERT_NE(dynamic_cast<AboutAction*>(about), nullptr);
    EXPECT_TRUE(about->isEnabled());
    int missed = 0;
    testsupport::whenModal(
        [&](QWidget* window) {
            auto* dialog = qobject_cast<AboutDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->parentWidget(), ui.get());
            // Activating the dialog and waiting until it is active gives the key press a target;
            // with no focus widget the dialog itself takes it.
            QApplication::setActiveWindow(dialog);
            testsupport::waitUntil([&] { return QApplication::activeWindow() == dialog; });
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
            // Ctrl+Shift+M opens the memory report, which goes through prompts; it must be the
            // only box shown, owned by the main window.
            QTest::keyClick(focus, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
            QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
        },
        nullptr, std::chrono::milliseconds(5000), &missed);
    about->trigger();
    EXPECT_EQ(missed, 0);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].owner, ui.get());
    EXPECT_TRUE(prompts.shown[0].text.startsWith("Memory usage:\n\nmaxMemory: "));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
