#include "model/FileOps.h"
#include "model/OutputFile.h"
#include "utils/core/Failure.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using Permissions = OutputFile::Permissions;

namespace {

// How a write in a process of its own ended.
enum Outcome { WRITTEN = 0, FAILED = 1, REFUSED = 3 };

// Writes in a process of its own, which runs `prepare` first (as the test's account) and then
// becomes the account `writer` (0: stays). REFUSED when the failure is one `isRefusal` picks.
int writeInAProcessOfItsOwn(uid_t writer, const QString& chosen, const QByteArray& bytes, Permissions permissions,
                            const std::function<bool(const QString&)>& isRefusal = {},
                            const std::function<bool()>& prepare = {}) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (prepare && !prepare())
            ::_exit(4);
        if (writer != 0 && (::setgid(writer) != 0 || ::setuid(writer) != 0))
            ::_exit(2);
        try {
            OutputFile::write(chosen, bytes, FileOps::system(), permissions);
        } catch (const IoFailure& failure) {
            const QString message = failure.message().value_or("null");
            std::fprintf(stderr, "%s\n", qPrintable(message));
            ::_exit(isRefusal && isRefusal(message) ? REFUSED : FAILED);
        }
        ::_exit(WRITTEN);
    }
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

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

    // In a folder that hands an access list down, the umask does not count: a new export gets
    // what any program's new file there gets.
    const QString handing = dir.filePath("handing");
    ASSERT_TRUE(QDir().mkdir(handing));
    const QByteArray acl = testsupport::accessList({{testsupport::AclEntry::USER, 6, 4444}}, 6);
    ASSERT_EQ(::setxattr(QFile::encodeName(handing).constData(), FileOps::DEFAULT_ACCESS_LIST, acl.constData(), acl.size(), 0),
              0)
        << std::strerror(errno);
    const QString other = handing + "/other.ics";
    const int fd = ::open(QFile::encodeName(other).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString exported = handing + "/exported.ics";
    OutputFile::write(exported, "new", FileOps::system(), Permissions::USUAL);
    EXPECT_EQ(testsupport::fileMode(exported), testsupport::fileMode(other));
    EXPECT_EQ(FileOps::accessListOf(QFile::encodeName(exported)), FileOps::accessListOf(QFile::encodeName(other)));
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

// A link is followed the way the system follows it: ".." after a linked folder leads to the
// folder the link points into, not back along the path as written.
TEST(OutputFileTest, LinksLeadWhereTheSystemTakesThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("data/docs") && QDir(dir.path()).mkpath("home"));
    ASSERT_TRUE(QFile::link("../data/docs", dir.filePath("home/Documents")));
    ASSERT_TRUE(QFile::link("../calendar.ics", dir.filePath("data/docs/current.ics")));
    testsupport::writeFile(dir.filePath("data/calendar.ics"), "linked");
    testsupport::writeFile(dir.filePath("home/calendar.ics"), "unrelated");
    OutputFile::write(dir.filePath("home/Documents/current.ics"), "exported", FileOps::system(), Permissions::USUAL);
    EXPECT_EQ(testsupport::readFile(dir.filePath("data/calendar.ics")), "exported");
    EXPECT_EQ(testsupport::readFile(dir.filePath("home/calendar.ics")), "unrelated");
    EXPECT_TRUE(QFileInfo(dir.filePath("data/docs/current.ics")).isSymLink());

    // A linked folder whose own name is no UTF-8 (made on another system, say): new files and
    // old ones are written there all the same.
    const QByteArray latin = QFile::encodeName(dir.path()) + "/caf\xE9";
    ASSERT_EQ(::mkdir(latin.constData(), 0700), 0);
    ASSERT_EQ(::symlink(latin.constData(), QFile::encodeName(dir.filePath("home/Cafe")).constData()), 0);
    testsupport::writeFile(dir.filePath("home/Cafe/old.csv"), "old");
    for (const char* name : {"new.csv", "old.csv"}) {
        SCOPED_TRACE(name);
        OutputFile::write(dir.filePath("home/Cafe/") + name, "exported", FileOps::system(), Permissions::USUAL);
        EXPECT_EQ(testsupport::readFile(dir.filePath("home/Cafe/") + name), "exported");
        ::unlink((latin + "/" + name).constData()); // Qt cannot name it to clear it away
    }
    // A link to a file whose name is no UTF-8 leads to that file, not to one named otherwise.
    const QByteArray latinFile = latin + "/old.ics";
    testsupport::writeFile(dir.filePath("home/Cafe/old.ics"), "old");
    ASSERT_EQ(::symlink("caf\xE9/old.ics", QFile::encodeName(dir.filePath("latest.ics")).constData()), 0);
    OutputFile::write(dir.filePath("latest.ics"), "exported", FileOps::system(), Permissions::USUAL);
    EXPECT_EQ(testsupport::readFile(dir.filePath("home/Cafe/old.ics")), "exported");
    EXPECT_TRUE(QFileInfo(dir.filePath("latest.ics")).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"latest.ics"}) << "a stray file";
    ::unlink(latinFile.constData());
    EXPECT_EQ(::rmdir(latin.constData()), 0) << "a file was left there";

    // A process's open file under /proc, even one deleted since: written to, as a shell's ">"
    // writes to it, and no file named after the link's text is made.
    const QString gone = dir.filePath("gone.ics");
    const int fd = ::open(QFile::encodeName(gone).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::unlink(QFile::encodeName(gone).constData()), 0);
    OutputFile::write(QStringLiteral("/proc/self/fd/%1").arg(fd), "exported", FileOps::system(), Permissions::USUAL);
    char read[16] = {};
    EXPECT_EQ(::pread(fd, read, sizeof read, 0), 8);
    EXPECT_STREQ(read, "exported");
    ::close(fd);
    EXPECT_EQ(QDir(dir.path()).entryList({"*gone.ics*"}, QDir::AllEntries | QDir::Hidden | QDir::System), QStringList{});
    // A new file through /proc's links is made where they lead, also where a link that leads
    // nowhere yet names it.
    OutputFile::write("/proc/self/root" + dir.filePath("new.ics"), "made", FileOps::system(), Permissions::USUAL);
    EXPECT_EQ(testsupport::readFile(dir.filePath("new.ics")), "made");
    ASSERT_TRUE(QFile::link("named.ics", dir.filePath("dangling.ics")));
    OutputFile::write("/proc/self/root" + dir.filePath("dangling.ics"), "named", FileOps::system(), Permissions::USUAL);
    EXPECT_EQ(testsupport::readFile(dir.filePath("named.ics")), "named");
}

namespace {

struct Ownership {
    uid_t owner;
    gid_t group;
    int mode;
    QByteArray acl; // the raw access list, empty for none
};

Ownership ownershipOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    QByteArray acl(1024, '\0');
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), FileOps::ACCESS_LIST, acl.data(), acl.size());
    acl.resize(n < 0 ? 0 : n);
    return {st.st_uid, st.st_gid, int(st.st_mode & 07777), acl};
}

} // namespace

// A replaced file keeps who may use it: owner, group and access list, whoever writes it. What
// cannot be given to a new file (another account's file the user may only write to) is
// written in place. Another account's file, or link, in a folder all may write to is no
// place for the user's list: it is refused and left as it is.
TEST(OutputFileTest, AReplacedFileKeepsItsOwnerGroupAndAccessList) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other accounts needs root";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QByteArray acl = testsupport::accessList({{testsupport::AclEntry::USER, 6, 4444}}, 6);
    const uid_t writer = 4242, other = 4343;
    struct Case {
        const char* name;
        uid_t writer;
        uid_t folderOwner;
        mode_t folderMode;
        uid_t owner; // of the file, or of the link to the writer's own file
        gid_t group;
        int mode;
        bool withAcl;
        bool link;
        bool written;
    };
    const Case cases[] = {
        {"root replaces another account's file", 0, 0, 0755, writer, other, 0640, false, false, true},
        {"root replaces a file with an access list", 0, 0, 0755, writer, writer, 0660, true, false, true},
        {"an account writes another's file it may write to", writer, writer, 0755, other, other, 0666, false, false, true},
        {"an account writes its own file with an access list", writer, writer, 0755, writer, writer, 0660, true, false,
         true},
        {"another's file in a folder all may write to", writer, 0, 01777, other, other, 0666, false, false, false},
        {"another's link in a folder all may write to", writer, 0, 01777, other, other, 0644, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(c.name);
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        const QString chosen = folder + "/list.ics";
        // A link leads to a file of the writer's own, elsewhere.
        const QString file = c.link ? dir.filePath("own.ics") : chosen;
        testsupport::writeFile(file, "old");
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), c.link ? c.writer : c.owner, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.mode)), 0);
        if (c.link) {
            ASSERT_TRUE(QFile::link(file, chosen));
            ASSERT_EQ(::lchown(QFile::encodeName(chosen).constData(), c.owner, c.owner), 0);
        }
        if (c.withAcl && ::setxattr(QFile::encodeName(file).constData(), FileOps::ACCESS_LIST, acl.constData(),
                                    acl.size(), 0) != 0) {
            ADD_FAILURE() << "this file system keeps no access lists: " << std::strerror(errno);
            continue;
        }
        const Ownership before = ownershipOf(file);
        const auto asAnothers = [&chosen](const QString& message) { return message == FileOps::foreignMessage(chosen); };
        EXPECT_EQ(writeInAProcessOfItsOwn(c.writer, chosen, "new", Permissions::PRIVATE, asAnothers),
                  c.written ? WRITTEN : REFUSED);
        EXPECT_EQ(testsupport::readFile(file), c.written ? "new" : "old");
        const Ownership after = ownershipOf(file);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.acl, before.acl);
        EXPECT_EQ(after.acl.isEmpty(), !c.withAcl);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"list.ics"})
            << "no temporary file left";
    }

    // A folder that hands an access list down to new files: a file that had none gets none.
    const QString handing = dir.filePath("handing");
    ASSERT_TRUE(QDir().mkdir(handing));
    ASSERT_EQ(::setxattr(QFile::encodeName(handing).constData(), "system.posix_acl_default", acl.constData(), acl.size(), 0),
              0);
    const QString plain = handing + "/plain.ics";
    testsupport::writeFile(plain, "old");
    ASSERT_EQ(::removexattr(QFile::encodeName(plain).constData(), FileOps::ACCESS_LIST), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(plain).constData(), 0640), 0);
    OutputFile::write(plain, "new", FileOps::system(), Permissions::USUAL);
    EXPECT_EQ(testsupport::readFile(plain), "new");
    EXPECT_TRUE(ownershipOf(plain).acl.isEmpty()) << "the folder's list was handed to the new file";
    EXPECT_EQ(ownershipOf(plain).mode, 0640);
}

// A link another account put in a folder all may write to could lead the list onto any file
// of the user's: it is not followed, wherever it stands on the way, as the system refuses to
// follow it for a shell's ">".
TEST(OutputFileTest, AnotherAccountsLinksInAFolderAllMayWriteToAreNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving links to other accounts needs root";
    const uid_t user = 4242, other = 4343;
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const auto link = [](const QByteArray& target, const QByteArray& at, uid_t owner) {
        ASSERT_EQ(::symlink(target.constData(), at.constData()), 0);
        ASSERT_EQ(::lchown(at.constData(), owner, owner), 0);
    };
    struct Case {
        const char* name;
        // Arranges the links in a folder all may write to and the user's own home; returns
        // the path the user chooses.
        std::function<QByteArray(const QByteArray& shared, const QByteArray& home)> arrange;
        bool refused = true;
    };
    const Case cases[] = {
        {"another's link to a folder, on the way",
         [&](const QByteArray& shared, const QByteArray& home) {
             link(home, shared + "/drop", other);
             return shared + "/drop/secret";
         }},
        {"another's link reached from a linked folder by ..",
         [&](const QByteArray& shared, const QByteArray& home) {
             EXPECT_EQ(::mkdir((shared + "/mine").constData(), 0700), 0);
             EXPECT_EQ(::chown((shared + "/mine").constData(), user, user), 0);
             link(shared + "/mine", home + "/t", user);
             link("../out.pdf", shared + "/mine/out.pdf", user);
             link(home + "/secret", shared + "/out.pdf", other);
             return home + "/t/out.pdf";
         }},
        {"another's link with a name that is no UTF-8",
         [&](const QByteArray& shared, const QByteArray& home) {
             link(home + "/secret", shared + "/r\xE9port", other);
             link(shared + "/r\xE9port", home + "/report", user);
             return home + "/report";
         }},
        {"another's link to a folder, reached through proc",
         [&](const QByteArray& shared, const QByteArray& home) {
             link(home, shared + "/drop", other);
             return "/proc/self/root" + shared + "/drop/secret";
         }},
        // As the system does, a link is followed where its owner owns the folder too.
        {"another's link in its own folder",
         [&](const QByteArray& shared, const QByteArray& home) {
             const QByteArray theirs = shared + "/theirs";
             EXPECT_EQ(::mkdir(theirs.constData(), 0755), 0);
             EXPECT_EQ(::chown(theirs.constData(), other, other), 0);
             link(home, theirs + "/mine", other);
             return theirs + "/mine/secret";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray base = QFile::encodeName(dir.filePath(c.name));
        const QByteArray shared = base + "/shared", home = base + "/home";
        ASSERT_EQ(::mkdir(base.constData(), 0755), 0);
        ASSERT_EQ(::mkdir(shared.constData(), 01777), 0);
        ASSERT_EQ(::chmod(shared.constData(), 01777), 0);
        ASSERT_EQ(::mkdir(home.constData(), 0700), 0);
        ASSERT_EQ(::chown(home.constData(), user, user), 0);
        testsupport::writeFile(QFile::decodeName(home + "/secret"), "kept");
        ASSERT_EQ(::chown((home + "/secret").constData(), user, user), 0);
        const QString chosen = QFile::decodeName(c.arrange(shared, home));
        const auto asAnothers = [](const QString& message) { return message.contains(" (Belongs to another account, "); };
        EXPECT_EQ(writeInAProcessOfItsOwn(user, chosen, "the list", Permissions::PRIVATE, asAnothers),
                  c.refused ? REFUSED : WRITTEN);
        EXPECT_EQ(testsupport::readFile(QFile::decodeName(home + "/secret")), c.refused ? "kept" : "the list");
        ::unlink((shared + "/r\xE9port").constData()); // Qt cannot name it to clear it away
    }
}

namespace {

// Puts another file at the target just when the temporary file beside it is to be made, and
// makes that fail, so the target is written in place: the moment a file can be swapped in.
class SwappingOps : public FileOps {
public:
    explicit SwappingOps(QString swapIn) : _swapIn(std::move(swapIn)) {}
    TempFile createTemp(const QString& nearPath, unsigned) override {
        EXPECT_EQ(::rename(QFile::encodeName(_swapIn).constData(), QFile::encodeName(nearPath).constData()), 0);
        throw IoFailure(errnoMessage(nearPath, EACCES));
    }

private:
    QString _swapIn;
};

} // namespace

// A file written in place is the very file checked before: one swapped in at its name
// meanwhile (another account's, say) is neither written nor changed.
TEST(OutputFileTest, AFileSwappedInBeforeAnInPlaceWriteIsNotWritten) {
    QTemporaryDir dir;
    const QString target = dir.filePath("list.pdf");
    const QString other = dir.filePath("other.pdf");
    testsupport::writeFile(target, "mine");
    testsupport::writeFile(other, "someone else's");
    SwappingOps ops(other);
    try {
        OutputFile::write(target, "%PDF-new", ops, Permissions::PRIVATE);
        ADD_FAILURE() << "written";
    } catch (const IoFailure& failure) {
        EXPECT_EQ(*failure.message(), target + " (Replaced by another file meanwhile)");
    }
    EXPECT_EQ(testsupport::readFile(target), "someone else's");
}

// A relative path is followed from the working folder as the system follows it, also where
// the folders above cannot be searched or the working folder has been deleted.
TEST(OutputFileTest, RelativePathsLeadWhereTheSystemTakesThem) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QByteArray base = QFile::encodeName(dir.path());
    ASSERT_EQ(::mkdir((base + "/closed").constData(), 0700), 0);
    ASSERT_EQ(::mkdir((base + "/closed/open").constData(), 0777), 0);
    ASSERT_EQ(::chmod((base + "/closed/open").constData(), 0777), 0);
    ASSERT_EQ(::mkdir((base + "/room").constData(), 0777), 0);
    ASSERT_EQ(::chmod((base + "/room").constData(), 0777), 0);
    ASSERT_EQ(::mkdir((base + "/room/gone").constData(), 0777), 0);
    // A link that climbs far above the root and back down to its own folder.
    ASSERT_EQ(::mkdir((base + "/room/w").constData(), 0777), 0);
    ASSERT_EQ(::chmod((base + "/room/w").constData(), 0777), 0);
    ASSERT_EQ(::symlink((QByteArray("../").repeated(700) + base.sliced(1) + "/room/w").constData(),
                        (base + "/room/w/up").constData()),
              0);
    struct Case {
        const char* name;
        QByteArray workingFolder;
        bool removeIt;
        QByteArray chosen;
        QByteArray written;
    };
    const Case cases[] = {
        {"a folder above that cannot be passed", base + "/closed/open", false, "n.txt", base + "/closed/open/n.txt"},
        {"a working folder deleted since", base + "/room/gone", true, "../up.txt", base + "/room/up.txt"},
        {"links that climb above the root", base + "/room/w", false, "up/up/x.txt", base + "/room/w/x.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moved to the working folder first, then an ordinary account, which may not pass
        // through the closed folder.
        const auto intoTheWorkingFolder = [&c] {
            return ::chdir(c.workingFolder.constData()) == 0 && (!c.removeIt || ::rmdir("../gone") == 0);
        };
        EXPECT_EQ(writeInAProcessOfItsOwn(::geteuid() == 0 ? 4242 : 0, QFile::decodeName(c.chosen), "written",
                                          Permissions::USUAL, {}, intoTheWorkingFolder),
                  WRITTEN);
        EXPECT_EQ(testsupport::readFile(QFile::decodeName(c.written)), "written");
    }
}
