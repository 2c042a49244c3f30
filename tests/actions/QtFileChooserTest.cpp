// The real file dialog, driven the way the user drives it: the name typed into the widget that
// has the focus, Return to approve, Escape to cancel.
#include "actions/QtFileChooser.h"

#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class QtFileChooserTest : public ::testing::Test {
protected:
    // The title also serves as the approve-button text. Each type's filter accepts folders and any
    // file ending in its extension, ignoring case: "a.CSV" becomes "a.csv" and is listed under the
    // first type.
    FileChooser::Request request(FileChooser::Mode mode) {
        FileChooser::Request r;
        r.title = mode == FileChooser::Mode::Save ? "Export" : "Import";
        r.approveText = r.title;
        r.mode = mode;
        for (const QString ext : {".csv", ".ics"})
            r.types.push_back({QString("Files (*%1)").arg(ext), [ext](const QFileInfo& f) {
                                   return f.isDir() || f.fileName().toLower().endsWith(ext);
                               }});
        return r;
    }
    // Runs `user` against the dialog once it is up, then shows the chooser.
    std::optional<FileChooser::Choice> choose(const FileChooser::Request& r, std::function<void(QFileDialog&)> user) {
        bool ran = false;
        // A zero-delay timer fires only once `choose` below has started its modal loop. The
        // callback then waits until the dialog is active and some widget has focus, because `type`
        // sends keys to the focused widget.
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = nullptr;
            const bool up = testsupport::waitUntil([&] {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return dialog && dialog->isVisible() && QApplication::focusWidget();
            });
            EXPECT_TRUE(up) << "no file dialog";
            // Returns without setting `ran`, so the check after `choose` reports it as well.
            if (!dialog)
                return;
            user(*dialog);
            ran = true;
            // Rejecting a dialog the user's steps left open lets `choose` return instead of
            // hanging the test.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->reject();
            }
        });
        auto choice = QtFileChooser().choose(&owner, r);
        EXPECT_TRUE(ran);
        return choice;
    }
    static void type(const QString& text, int key) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    }
    static QStringList listed(QFileDialog& dialog) {
        // The dialog lists through a proxy, so the home folder's index from the file-system model
        // is mapped into the proxy before its rows are read. The names are sorted so the
        // comparison does not depend on display order.
        QAbstractItemModel* model = dialog.proxyModel();
        const QModelIndex root = dialog.proxyModel()->mapFromSource(
            static_cast<QFileSystemModel*>(dialog.proxyModel()->sourceModel())->index(QDir::homePath()));
        QStringList names;
        for (int row = 0; row < model->rowCount(root); ++row)
            names << model->index(row, 0, root).data().toString();
        names.sort();
        return names;
    }

    testsupport::TempHome home;
    QWidget owner;
};

TEST_F(QtFileChooserTest, SavesUnderATypedNameInTheHomeFolder) {
    auto choice = choose(request(FileChooser::Mode::Save), [this](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Export");
        EXPECT_EQ(d.parentWidget(), &owner);
        EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(d.directory().absolutePath(), QDir(QDir::homePath()).absolutePath());
        EXPECT_EQ(d.nameFilters(), (QStringList{"Files (*.csv)", "Files (*.ics)"})) << "no all-files type";
        EXPECT_EQ(d.selectedNameFilter(), "Files (*.csv)");
        EXPECT_EQ(d.labelText(QFileDialog::Accept), "Export");
        type("report", Qt::Key_Return);
    });
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, QDir(QDir::homePath()).filePath("report"));
    // The type is the index of the chosen filter in the request, so the first one selected by
    // default gives 0.
    EXPECT_EQ(choice->type, 0);
}

TEST_F(QtFileChooserTest, TheTypeIsTheOneSelectedAtApproval) {
    auto choice = choose(request(FileChooser::Mode::Save), [](QFileDialog& d) {
        // Down in the type combo moves the selection to the second filter. Focus then goes back to
        // the name field so that Return approves the dialog.
        d.findChild<QComboBox*>("fileTypeCombo")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(d.selectedNameFilter(), "Files (*.ics)");
        d.findChild<QLineEdit*>("fileNameEdit")->setFocus();
        type("calendar", Qt::Key_Return);
    });
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->type, 1);
}

TEST_F(QtFileChooserTest, ListsWhatTheSelectedTypeAccepts) {
    QDir(home.path()).mkpath("folder");
    for (const char* name : {"a.CSV", "b.ics", "c.txt"})
        testsupport::writeFile(home.file(name), "");
    auto choice = choose(request(FileChooser::Mode::Open), [](QFileDialog& d) {
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        // The file model fills in asynchronously, hence the wait. "c.txt" is filtered out, while
        // folders always stay.
        EXPECT_TRUE(testsupport::waitUntil([&] { return listed(d) == QStringList{"a.CSV", "folder", "tmp"}; }))
            << listed(d).join(",").toStdString();
        d.selectNameFilter("Files (*.ics)");
        // The signal is emitted by hand, the way a user's choice in the combo would emit it, so
        // anything connected to it updates the listing.
        emit d.filterSelected("Files (*.ics)");
        EXPECT_TRUE(testsupport::waitUntil([&] { return listed(d) == QStringList{"b.ics", "folder", "tmp"}; }))
            << listed(d).join(",").toStdString();
        type("b.ics", Qt::Key_Return);
    });
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, home.file("b.ics"));
    EXPECT_EQ(choice->type, 1);
}

TEST_F(QtFileChooserTest, EscapeChoosesNothing) {
    // Escape with nothing typed cancels, and the chooser then returns no choice.
    EXPECT_FALSE(choose(request(FileChooser::Mode::Open), [](QFileDialog&) { type("", Qt::Key_Escape); }));
}

} // namespace
