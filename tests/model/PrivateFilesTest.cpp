// A to-do list is private: the folders the program makes are its owner's only (0700), and so
// are the data, the settings, their backups, kept copies and the log (0600), whatever the
// umask. Folders that were already there keep their modes.
#include "model/ExceptionHandler.h"
#include "model/Options.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"
#include "model/UserAppPreferences.h"

#include "FakeModelHost.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::fileMode;

namespace {

class PrivateFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ExceptionHandler::resetForTests();
        TodoModel::resetForTests();
        Options::resetForTests();
    }
    void TearDown() override {
        host.stopThreads();
        ExceptionHandler::closeLog();
        ExceptionHandler::resetForTests();
        TodoModel::resetForTests();
        Options::resetForTests();
    }

    // The usual umask of a desktop session, which left every file readable by everyone.
    testsupport::UmaskGuard umask{022};
    testsupport::TempHome home;
    FakeModelHost host;
};

} // namespace

TEST_F(PrivateFilesTest, EverythingTheProgramWritesIsItsOwnersOnly) {
    const QString dataDir = home.file("lists/todo");
    host.options().setDataDirectory(dataDir);
    {
        TodoModel model(host);
        host.modelPointer = &model;
        model.add(TodoItem::create(host, "private"));
        model.save();
        model.save();
        host.modelPointer = nullptr;
    }
    auto options = Options::loadOptions();
    options->save();
    options->save();
    ExceptionHandler::log("a line");
    ExceptionHandler::closeLog();
    // A data file that fails to load is kept aside.
    testsupport::writeFile(dataDir + "/veskal-data.xml", "<ModelStore>");
    { TodoModel failed(host); }
    const QStringList kept = QDir(home.userDir()).entryList({"veskal-data-unreadable-*.xml"});
    ASSERT_EQ(kept.size(), 1);

    const QString user = home.userDir();
    for (const QString& folder : {home.path() + "/.orbinet", user, home.file("lists"), dataDir})
        EXPECT_EQ(fileMode(folder), 0700) << folder.toStdString();
    for (const QString& file : {dataDir + "/veskal-data.xml", user + "/veskal-data-backup.xml",
                                user + "/veskal-options.xml", user + "/veskal-options-backup.xml",
                                user + "/veskal-log.txt", user + "/" + kept[0]})
        EXPECT_EQ(fileMode(file), 0600) << file.toStdString();
}

TEST_F(PrivateFilesTest, ExistingFoldersKeepTheirModesAndOldFilesBecomePrivate) {
    QDir().mkpath(home.path() + "/.orbinet");
    ::chmod(QFile::encodeName(home.path() + "/.orbinet").constData(), 0755);
    const QString user = UserAppPreferences::getDirectory("Veskal");
    EXPECT_EQ(fileMode(home.path() + "/.orbinet"), 0755);
    EXPECT_EQ(fileMode(user), 0700);

    // Files an earlier version left readable by everyone.
    for (const QString name : {"veskal-options.xml", "veskal-log.txt"}) {
        testsupport::writeFile(user + "/" + name, name == QString("veskal-log.txt") ? "" : "<Options/>");
        ::chmod(QFile::encodeName(user + "/" + name).constData(), 0644);
    }
    auto options = Options::loadOptions();
    options->save();
    ExceptionHandler::log("a line");
    ExceptionHandler::closeLog();
    EXPECT_EQ(fileMode(user + "/veskal-options.xml"), 0600);
    EXPECT_EQ(fileMode(user + "/veskal-options-backup.xml"), 0600);
    EXPECT_EQ(fileMode(user + "/veskal-log.txt"), 0600);
}
