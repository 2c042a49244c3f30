#include "model/FileOps.h"
#include "model/OutputFile.h"
#include "utils/core/Failure.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Permissions = OutputFile::Permissions;

// Targets a document cannot go to: each fails at once, naming the chosen file and why, and
// leaves nothing behind.
TEST(OutputFileTest, HostileTargetsFailAtOnceWithTheirCause) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString loop = dir.filePath("loop.pdf");
    ASSERT_TRUE(QFile::link("loop.pdf", loop));
    const QString dangling = dir.filePath("dangling.pdf");
    ASSERT_TRUE(QFile::link("missing/out.pdf", dangling));
    const QString pipe = dir.filePath("pipe.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString readOnly = dir.filePath("read-only.pdf");
    testsupport::writeFile(readOnly, "kept");
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner));
    const auto entries = [&dir] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries();

    struct Case {
        QString chosen;
        QString named;
        int error;
    };
    std::vector<Case> cases{{folder, folder, EISDIR},
                            {loop, loop, ELOOP},
                            {dangling, dir.filePath("missing/out.pdf"), ENOENT},
                            {pipe, pipe, ENXIO}}; // nobody reads it: no waiting for ever
    if (::geteuid() != 0) // root may write anything
        cases.push_back({readOnly, readOnly, EACCES});
    for (const Permissions permissions : {Permissions::PRIVATE, Permissions::USUAL}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.chosen.toStdString());
            try {
                OutputFile::write(c.chosen, "%PDF-", FileOps::system(), permissions);
                ADD_FAILURE() << "written";
            } catch (const IoFailure& failure) {
                EXPECT_EQ(*failure.message(), c.named + " (" + QString::fromLocal8Bit(std::strerror(c.error)) + ")");
            }
        }
    }
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(testsupport::readFile(readOnly), "kept");
}

// A new private document is its owner's only, any other gets the mode a new file gets from the
// umask; replacing a file keeps that file's mode, also through a link.
TEST(OutputFileTest, TheModeIsPrivateOrAsUsual) {
    const testsupport::UmaskGuard umask{027};
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int oldMode; // -1: a new file
        Permissions permissions;
        int mode;
    };
    for (const Case& c : {Case{"new-private", -1, Permissions::PRIVATE, 0600},
                          {"old-private", 0664, Permissions::PRIVATE, 0664},
                          {"new-usual", -1, Permissions::USUAL, 0640},
                          {"old-usual", 0604, Permissions::USUAL, 0604}}) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(c.name);
        const QString link = dir.filePath(QString(c.name) + ".link");
        ASSERT_TRUE(QFile::link(c.name, link));
        if (c.oldMode >= 0) {
            testsupport::writeFile(file, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.oldMode)), 0);
        }
        OutputFile::write(link, "new", FileOps::system(), c.permissions);
        EXPECT_EQ(testsupport::readFile(file), "new");
        EXPECT_EQ(testsupport::fileMode(file), c.mode);
        EXPECT_EQ(QFile::symLinkTarget(link), file) << "the link stays";
    }
}

// A name the file system takes is written, however long: the temporary file beside it has a
// name of its own that must not pass the limit either. Nothing else is left behind.
TEST(OutputFileTest, NamesUpToTheLimitAreWritten) {
    QTemporaryDir dir;
    QString calendars; // four bytes each
    for (int i = 0; i < 63; ++i)
        calendars += QString::fromUcs4(U"\U0001F4C5");
    const QStringList names = {
        QString(250, u'a') + ".csv",             // 254 bytes
        QString(127, QChar(0x00E9)) + "x",       // 255 bytes, two to each accented letter
        calendars.chopped(2) + "abc.ics",        // 255 bytes: the cut must not split a letter
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_LE(QFile::encodeName(name).size(), 255);
        const QString target = dir.filePath(name);
        for (const QByteArray& content : {QByteArray("first"), QByteArray("second")}) {
            OutputFile::write(target, content, FileOps::system(), Permissions::USUAL);
            EXPECT_EQ(testsupport::readFile(target), content);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile::remove(target);
    }
}

namespace {

// No temporary file can be made (a folder the user may not write to).
class NoTempOps : public FileOps {
public:
    TempFile createTemp(const QString& nearPath, unsigned) override {
        throw IoFailure(errnoMessage(nearPath, EACCES));
    }
};

} // namespace

// The user's own file in a folder the user cannot write to may still be written: it is written
// in place, keeping its mode. A new file there cannot be made, and says so.
TEST(OutputFileTest, AWritableFileInAFolderWithoutRoomForATemporaryIsWrittenInPlace) {
    QTemporaryDir dir;
    NoTempOps ops;
    const QString pdf = dir.filePath("list.pdf");
    testsupport::writeFile(pdf, "an older and longer printout");
    ASSERT_EQ(::chmod(QFile::encodeName(pdf).constData(), 0644), 0);
    const QString link = dir.filePath("latest.pdf");
    ASSERT_TRUE(QFile::link("list.pdf", link));
    for (const Permissions permissions : {Permissions::PRIVATE, Permissions::USUAL}) {
        OutputFile::write(link, "%PDF-new", ops, permissions);
        EXPECT_EQ(testsupport::readFile(pdf), "%PDF-new");
        EXPECT_EQ(testsupport::fileMode(pdf), 0644);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    // No room for the new document: the old one stays whole.
    {
        const testsupport::FileSizeLimit limit(4096);
        try {
            OutputFile::write(pdf, QByteArray(8192, 'x'), ops, Permissions::PRIVATE);
            ADD_FAILURE() << "written";
        } catch (const IoFailure& failure) {
            EXPECT_EQ(*failure.message(), FileOps::errnoMessage(pdf, EFBIG));
        }
    }
    EXPECT_EQ(testsupport::readFile(pdf), "%PDF-new");
    const QString fresh = dir.filePath("new.pdf");
    try {
        OutputFile::write(fresh, "%PDF-", ops, Permissions::PRIVATE);
        ADD_FAILURE() << "written";
    } catch (const IoFailure& failure) {
        EXPECT_EQ(*failure.message(), FileOps::errnoMessage(fresh, EACCES));
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));
}
