/*
 * Opens the real file dialogs through OptionsChoosers and drives them from inside their modal
 * loop. testsupport::whenModal registers a callback that receives the modal window, so it is set
 * up before the blocking showFileDialog call. The callback checks the dialog's setup, waits for
 * the folder listing, records it, then accepts or rejects. The second test also checks how
 * nearestFolder falls back to an existing folder.
 */
#include "options/OptionsChoosers.h"

#include "ModalDriver.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The names the dialog's list shows for its current folder.
QStringList shownNames(QFileDialog* dialog) {
    // Reads the dialog's own list view, found by object name, and returns an empty list when the
    // view or its model is absent. The names are sorted so the order in which rows arrive doesn't
    // matter.
    QStringList names;
    auto* view = dialog->findChild<QAbstractItemView*>("listView");
    if (!view || !view->model())
        return names;
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
        names << model->index(row, 0, root).data().toString();
    names.sort();
    return names;
}

} // namespace

TEST(OptionsChoosers, SoundFileDialogOffersWaveFilesInAnyCaseAndReturnsTheChoice) {
    QTemporaryDir dir;
    for (const char* name : {"a.wav", "B.WAV", "notes.txt"})
        testsupport::writeFile(dir.filePath(name), "x");
    QDir(dir.path()).mkdir("sub");
    QWidget owner;
    FileChoice choice;
    choice.title = "Sound file";
    choice.approveText = "Select";
    choice.directory = dir.path();
    choice.selected = "B.WAV";
    choice.nameFilters = {"Wave files (*.wav)"};

    QStringList shown;
    testsupport::whenModal([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &owner);
        EXPECT_EQ(dialog->windowTitle(), "Sound file");
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Select");
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        // The dialog appends an all-files filter after the given ones and starts with the first
        // one selected.
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Wave files (*.wav)", "All files (*)"}));
        EXPECT_EQ(dialog->selectedNameFilter(), "Wave files (*.wav)");
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(dir.path()).absolutePath());
        // The listing may still be empty when the dialog appears, so it is read only once at least
        // three rows show.
        testsupport::waitUntil([&] { return shownNames(dialog).size() >= 3; });
        shown = shownNames(dialog);
        QPushButton* select = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == "Select")
                select = b;
        ASSERT_NE(select, nullptr);
        select->click(); // takes the preselected file
    });
    const std::optional<QString> chosen = OptionsChoosers::showFileDialog(&owner, choice);
    // The wave filter matches both cases of the extension and still lists the folder, but hides
    // the text file. The case-sensitive sort puts "B.WAV" before "a.wav".
    EXPECT_EQ(shown, QStringList({"B.WAV", "a.wav", "sub"}));
    // The choice comes back as a full path inside the starting folder.
    EXPECT_EQ(chosen, dir.filePath("B.WAV"));
}

TEST(OptionsChoosers, DirectoryDialogShowsFoldersOnlyAndCancelGivesNothing) {
    QTemporaryDir dir;
    testsupport::writeFile(dir.filePath("file.wav"), "x");
    QDir(dir.path()).mkdir("data");
    FileChoice choice;
    choice.title = "Data File";
    choice.approveText = "Select";
    choice.directory = dir.path();
    choice.directoriesOnly = true;
    QStringList shown;
    testsupport::whenModal([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
        testsupport::waitUntil([&] { return !shownNames(dialog).isEmpty(); });
        shown = shownNames(dialog);
        dialog->reject();
    });
    // Rejecting gives nullopt, and a null owner is accepted.
    EXPECT_EQ(OptionsChoosers::showFileDialog(nullptr, choice), std::nullopt);
    EXPECT_EQ(shown, QStringList({"data"}));

    // An existing folder comes back unchanged. A missing path falls back to its nearest existing
    // ancestor, and a missing relative path gives the current directory.
    EXPECT_EQ(OptionsChoosers::nearestFolder(dir.filePath("data")), dir.filePath("data"));
    EXPECT_EQ(OptionsChoosers::nearestFolder(dir.filePath("gone/deeper")), dir.path());
    EXPECT_EQ(OptionsChoosers::nearestFolder("relative/nowhere"), QDir::currentPath());
}
