#include "model/SafeSave.h"
#include "utils/core/Failure.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Stands for the process dying in the middle of a step: nothing after it runs, no clean-up.
struct Crash {};

// The real file system, with a log of every call and one chosen call made to fail or crash.
class ScriptedOps : public FileOps {
public:
    enum class Mode { Fail, Crash };
    int failAt = -1;
    Mode mode = Mode::Fail;
    QStringList calls;

    TempFile createTemp(const QString& nearPath, unsigned mode = FILE_MODE) override {
        step("createTemp " + name(nearPath));
        return FileOps::createTemp(nearPath, mode);
    }
    void write(const TempFile& f, const QByteArray& bytes) override {
        step("write " + name(f.path));
        FileOps::write(f, bytes);
    }
    void sync(const TempFile& f) override {
        step("sync " + name(f.path));
        FileOps::sync(f);
    }
    void close(TempFile& f) override {
        step("close " + name(f.path));
        FileOps::close(f);
    }
    QByteArray readAll(const QString& path) override {
        step("readAll " + name(path));
        return FileOps::readAll(path);
    }
    void rename(const QString& from, const QString& to) override {
        step("rename " + name(from) + " " + name(to));
        FileOps::rename(from, to);
    }
    void remove(const QString& path) override {
        step("remove " + name(path));
        FileOps::remove(path);
    }
    bool exists(const QString& path) override {
        step("exists " + name(path));
        return FileOps::exists(path);
    }
    void syncDirectory(const QString& directory) override {
        step("syncDirectory");
        FileOps::syncDirectory(directory);
    }

private:
    // Temporary files show as "tmp(<file they stand in for>)", folders as their last part.
    static QString name(const QString& path) {
        const QFileInfo info(path);
        const QString file = info.fileName();
        const qsizetype mark = file.indexOf(".tmp-");
        const QString shown = mark > 0 ? "tmp(" + file.mid(1, mark - 1) + ")" : file;
        return info.dir().dirName() + "/" + shown;
    }
    void step(const QString& call) {
        calls << call;
        if (calls.size() - 1 == failAt) {
            if (mode == Mode::Crash)
                throw Crash{};
            throw IoFailure("injected failure at " + call);
        }
    }
};

class SafeSaveTest : public ::testing::Test {
protected:
    QTemporaryDir _dir;
    QString path(const QString& name) const { return _dir.filePath(name); }
    QString main() const { return path("main.xml"); }
    QString backup() const { return path("backup.xml"); }
    QStringList entries() const {
        return QDir(_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    std::optional<QByteArray> content(const QString& p) const {
        if (!QFileInfo(p).isFile())
            return std::nullopt;
        return readFile(p);
    }
    // What the saves handed over to keep before replacing it.
    QList<QByteArray> kept;
    SafeSave::KeepReplaced keeper() {
        return [this](const QByteArray& bytes) { kept << bytes; };
    }
    // Saves as the program does after it read the target whole (or wrote it): what the
    // target holds now is the known document.
    SafeSave::Result saveAsLoaded(const QString& target, const QString& backup, const QByteArray& bytes,
                                  FileOps& ops = FileOps::system()) {
        KnownDocument known;
        if (QFileInfo(target).isFile())
            known.remember(readFile(target));
        return SafeSave::save(target, backup, bytes, known, keeper(), ops);
    }
};

TEST_F(SafeSaveTest, WritesThroughSyncedTemporaryAndCopiesTheBackup) {
    writeFile(main(), "old");
    writeFile(backup(), "older");
    ScriptedOps ops;
    const auto result = saveAsLoaded(main(), backup(), "new", ops);
    EXPECT_FALSE(result.backupProblem);
    EXPECT_EQ(readFile(main()), "new");
    EXPECT_EQ(readFile(backup()), "old");
    EXPECT_EQ(entries(), QStringList({"backup.xml", "main.xml"}));
    const QString d = QDir(_dir.path()).dirName() + "/";
    const QString t = d + "tmp(main.xml)", b = d + "tmp(backup.xml)";
    EXPECT_EQ(ops.calls, QStringList({"createTemp " + d + "main.xml", "write " + t, "sync " + t, "close " + t,
                                      "exists " + d + "main.xml", "readAll " + d + "main.xml",
                                      "createTemp " + d + "backup.xml", "write " + b, "sync " + b, "close " + b,
                                      "rename " + b + " " + d + "backup.xml", "syncDirectory",
                                      "rename " + t + " " + d + "main.xml", "syncDirectory"}));
}

TEST_F(SafeSaveTest, WithoutPreviousFileTheBackupIsLeftAlone) {
    saveAsLoaded(main(), backup(), "first");
    EXPECT_EQ(entries(), QStringList({"main.xml"})) << "nothing to back up";

    // The main file went missing: its backup is the last good copy and must survive the save.
    writeFile(backup(), "last good list");
    QFile::remove(main());
    const auto result = saveAsLoaded(main(), backup(), "empty list");
    EXPECT_FALSE(result.backupProblem);
    EXPECT_EQ(readFile(main()), "empty list");
    EXPECT_EQ(readFile(backup()), "last good list");
}

TEST_F(SafeSaveTest, TwoSavesLeaveEqualFiles) {
    saveAsLoaded(main(), backup(), "same");
    saveAsLoaded(main(), backup(), "same");
    EXPECT_EQ(readFile(main()), "same");
    EXPECT_EQ(readFile(backup()), "same");
}

// Only a previous file that holds the document the program read or wrote becomes the backup:
// one that failed to load, one never read (in a data folder chosen since) or one put in its
// place by someone else used to push the last good copy out of the backup. Such a file is
// kept aside instead of being lost when the save replaces it.
TEST_F(SafeSaveTest, OnlyTheKnownDocumentBecomesTheBackup) {
    struct Case {
        const char* name;
        std::optional<QByteArray> known;
        bool copied;
    };
    const Case cases[] = {
        {"nothing known", std::nullopt, false},
        {"another document known", QByteArray("the list as saved"), false},
        {"the file's own document known", QByteArray("old"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kept.clear();
        writeFile(main(), "old");
        writeFile(backup(), "last good list");
        KnownDocument known;
        if (c.known)
            known.remember(*c.known);
        const auto result = SafeSave::save(main(), backup(), "new", known, keeper());
        EXPECT_EQ(readFile(main()), "new");
        EXPECT_EQ(readFile(backup()), c.copied ? "old" : "last good list");
        EXPECT_EQ(kept, c.copied ? QList<QByteArray>() : QList<QByteArray>({"old"}));
        // A file changed behind the program's back is worth a log line; one never read is not.
        EXPECT_EQ(result.backupProblem.has_value(), c.known && !c.copied);
        if (result.backupProblem)
            EXPECT_TRUE(result.backupProblem->startsWith(main() + " (")) << result.backupProblem->toStdString();
        EXPECT_EQ(entries(), QStringList({"backup.xml", "main.xml"}));
        // The new document is in place and known: the next save keeps it as the backup.
        SafeSave::save(main(), backup(), "newer", known, keeper());
        EXPECT_EQ(readFile(backup()), "new");
        EXPECT_EQ(kept.size(), c.copied ? 0 : 1);
    }
    // A save that fails changes nothing on disk, so neither does it change what is known.
    KnownDocument known;
    known.remember("newer");
    EXPECT_THROW(SafeSave::save(path("no/main.xml"), backup(), "new", known, keeper()), IoFailure);
    EXPECT_TRUE(known.holds("newer"));
    EXPECT_FALSE(known.holds("new"));
}

// A file the program did not know that cannot be kept is not replaced: the save fails and
// leaves everything as it was.
TEST_F(SafeSaveTest, AnUnknownFileThatCannotBeKeptIsNotReplaced) {
    writeFile(main(), "a list nobody read");
    writeFile(backup(), "last good list");
    KnownDocument known;
    known.remember("the list as saved");
    const auto refuse = [](const QByteArray&) { throw IoFailure("kept/copy.xml (No space left on device)"); };
    try {
        SafeSave::save(main(), backup(), "new", known, refuse);
        ADD_FAILURE() << "the save went on without the copy";
    } catch (const IoFailure& f) {
        EXPECT_EQ(f.message(), "kept/copy.xml (No space left on device)");
    }
    EXPECT_EQ(readFile(main()), "a list nobody read");
    EXPECT_EQ(readFile(backup()), "last good list");
    EXPECT_EQ(entries(), QStringList({"backup.xml", "main.xml"})) << "no temporary file left";
    EXPECT_TRUE(known.holds("the list as saved"));
}

// Whatever single step fails, nothing is lost: either the save is reported as failed with the
// file untouched (also when the old file cannot be read), or it is done and the backup holds
// the old file (or, when only the backup copy failed, its previous content, with the problem
// reported).
TEST_F(SafeSaveTest, AFailureAtAnyStepLosesNothing) {
    ScriptedOps probe;
    writeFile(main(), "old");
    writeFile(backup(), "older");
    saveAsLoaded(main(), backup(), "new", probe);
    const int steps = int(probe.calls.size());

    for (int i = 0; i < steps; ++i) {
        SCOPED_TRACE(probe.calls[i].toStdString());
        writeFile(main(), "old");
        writeFile(backup(), "older");
        ScriptedOps ops;
        ops.failAt = i;
        const QString call = probe.calls[i];
        const QString mainTemp = QDir(_dir.path()).dirName() + "/tmp(main.xml)";
        try {
            const auto result = saveAsLoaded(main(), backup(), "new", ops);
            EXPECT_EQ(readFile(main()), "new");
            if (result.backupProblem) {
                EXPECT_EQ(readFile(backup()), "older");
                EXPECT_TRUE(result.backupProblem->contains("injected")) << result.backupProblem->toStdString();
            } else {
                EXPECT_EQ(readFile(backup()), "old");
                EXPECT_TRUE(call.startsWith("syncDirectory")) << "only a folder sync may fail unseen";
            }
        } catch (const IoFailure& f) {
            EXPECT_TRUE(f.message()->contains("injected"));
            EXPECT_EQ(readFile(main()), "old");
            // Only the last step, putting the new file in place, comes after the backup copy.
            const bool last = call.startsWith("rename " + mainTemp);
            EXPECT_EQ(readFile(backup()), last ? "old" : "older");
            // Reading the old file is no part of the backup copy: an old file that cannot be
            // read cannot be kept either, so it is not replaced.
            const QString mainFile = QDir(_dir.path()).dirName() + "/main.xml";
            EXPECT_TRUE(call.contains(mainTemp) || call == "createTemp " + mainFile || call.startsWith("exists")
                        || call == "readAll " + mainFile)
                << "the backup copy must not fail the save";
        }
        EXPECT_EQ(entries(), QStringList({"backup.xml", "main.xml"})) << "no temporary file left";
    }
}

// The process dying at any step leaves complete files: the main file old or new, the backup
// its previous content or the old main file.
TEST_F(SafeSaveTest, ACrashAtAnyStepLeavesCompleteFiles) {
    ScriptedOps probe;
    writeFile(main(), "old");
    saveAsLoaded(main(), backup(), "old", probe);
    const int steps = int(probe.calls.size());
    for (int i = 0; i < steps; ++i) {
        for (const QString& e : entries())
            QFile::remove(path(e));
        writeFile(main(), "old");
        writeFile(backup(), "older");
        ScriptedOps ops;
        ops.failAt = i;
        ops.mode = ScriptedOps::Mode::Crash;
        EXPECT_THROW(saveAsLoaded(main(), backup(), "new", ops), Crash);
        const auto m = content(main());
        const auto b = content(backup());
        EXPECT_TRUE(m == QByteArray("old") || m == QByteArray("new")) << i;
        EXPECT_TRUE(b == QByteArray("older") || b == QByteArray("old")) << i;
        EXPECT_FALSE(m == QByteArray("new") && b == QByteArray("older")) << "new file in place before the backup";
    }
}

TEST_F(SafeSaveTest, FailedSaveWithoutPreviousFileKeepsTheBackup) {
    writeFile(backup(), "older");
    // Without a main file the steps are: createTemp, write, sync, close, exists, rename, ...
    for (const auto& [failAt, step] : {std::pair{1, "write"}, std::pair{5, "rename"}}) {
        ScriptedOps ops;
        ops.failAt = failAt;
        EXPECT_THROW(saveAsLoaded(main(), backup(), "new", ops), IoFailure) << step;
        ASSERT_GT(ops.calls.size(), failAt);
        EXPECT_TRUE(ops.calls[failAt].startsWith(step)) << ops.calls[failAt].toStdString();
        EXPECT_EQ(entries(), QStringList({"backup.xml"}));
        EXPECT_EQ(readFile(backup()), "older");
    }
}

// Real failures, no seam: a folder where a file belongs. (Tests run as root, so permissions
// cannot make a file unwritable.)
TEST_F(SafeSaveTest, FolderInPlaceOfTheFile) {
    QDir(_dir.path()).mkdir("main.xml");
    writeFile(backup(), "older");
    EXPECT_THROW(saveAsLoaded(main(), backup(), "new"), IoFailure);
    EXPECT_TRUE(QFileInfo(main()).isDir());
    EXPECT_EQ(readFile(backup()), "older");
    EXPECT_EQ(entries(), QStringList({"backup.xml", "main.xml"}));

    QDir(_dir.path()).rmdir("main.xml");
    QFile::remove(backup());
    writeFile(main(), "old");
    QDir(_dir.path()).mkdir("backup.xml");
    const auto result = saveAsLoaded(main(), backup(), "new");
    ASSERT_TRUE(result.backupProblem);
    EXPECT_TRUE(result.backupProblem->contains("backup.xml")) << result.backupProblem->toStdString();
    EXPECT_EQ(readFile(main()), "new");
    EXPECT_TRUE(QFileInfo(backup()).isDir());
    EXPECT_EQ(entries(), QStringList({"backup.xml", "main.xml"}));
}

TEST_F(SafeSaveTest, MissingFolderFails) {
    EXPECT_THROW(saveAsLoaded(path("no/main.xml"), backup(), "new"), IoFailure);
    EXPECT_TRUE(entries().isEmpty());
}

// The backup may live on another volume than the file (a chosen data folder): it is made by
// copying into its own folder, never by moving the file across folders.
TEST_F(SafeSaveTest, BackupInAnotherFolderIsCopied) {
    // /dev/shm is another file system than the build tree, where there is one.
    auto other = QDir("/dev/shm").exists() ? std::make_unique<QTemporaryDir>("/dev/shm/veskal-test-XXXXXX")
                                           : std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(other->isValid());
    const QString farBackup = other->filePath("backup.xml");
    writeFile(main(), "old");
    ScriptedOps ops;
    const auto result = saveAsLoaded(main(), farBackup, "new", ops);
    EXPECT_FALSE(result.backupProblem);
    EXPECT_EQ(readFile(main()), "new");
    EXPECT_EQ(readFile(farBackup), "old");
    for (const QString& call : ops.calls) {
        if (call.startsWith("rename ")) {
            const QStringList parts = call.split(' ');
            EXPECT_EQ(parts[1].section('/', 0, 0), parts[2].section('/', 0, 0)) << call.toStdString();
        }
    }
    EXPECT_EQ(QDir(other->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"backup.xml"}));
}

TEST_F(SafeSaveTest, FilesAreTheOwnersOnlyWhateverTheUmask) {
    const mode_t mask = ::umask(0);
    writeFile(main(), "old");
    saveAsLoaded(main(), backup(), "new");
    ::umask(mask);
    EXPECT_EQ(testsupport::fileMode(main()), 0600);
    EXPECT_EQ(testsupport::fileMode(backup()), 0600);
}

// Failures name the file the user knows, never the hidden temporary file, and keep the
// system's reason.
TEST_F(SafeSaveTest, FailuresNameTheFileNotItsTemporary) {
    // The steps on the temporary file fail for real, on a descriptor that is not open.
    class BadDescriptorOps : public FileOps {
    public:
        explicit BadDescriptorOps(QString step) : _step(std::move(step)) {}
        void write(const TempFile& f, const QByteArray& b) override { FileOps::write(pick("write", f), b); }
        void sync(const TempFile& f) override { FileOps::sync(pick("sync", f)); }
        void close(TempFile& f) override {
            if (_step == "close") {
                TempFile bad = pick("close", f);
                FileOps::close(f);
                FileOps::close(bad);
            }
            FileOps::close(f);
        }

    private:
        TempFile pick(const char* step, const TempFile& f) const {
            TempFile out = f;
            if (_step == step)
                out.fd = 1 << 20;
            return out;
        }
        QString _step;
    };
    for (const char* step : {"write", "sync", "close"}) {
        SCOPED_TRACE(step);
        BadDescriptorOps ops(step);
        try {
            saveAsLoaded(main(), backup(), "new", ops);
            ADD_FAILURE() << "no failure";
        } catch (const IoFailure& f) {
            EXPECT_EQ(f.message(), main() + " (Bad file descriptor)");
        }
        EXPECT_EQ(entries(), QStringList()) << "no temporary file is left";
    }
    // The temporary file cannot even be made: a plain file where the folder belongs.
    writeFile(path("blocked"), "x");
    try {
        saveAsLoaded(path("blocked/main.xml"), backup(), "new");
        ADD_FAILURE() << "no failure";
    } catch (const IoFailure& f) {
        EXPECT_EQ(f.message(), path("blocked/main.xml") + " (Not a directory)");
    }
}

} // namespace

// Some file systems keep modes of their own and refuse chmod (a share mounted through gvfs
// says "Operation not supported"); a data folder there must still take every save.
TEST_F(SafeSaveTest, AFileSystemThatRefusesModesStillTakesTheSave) {
    class NoModes : public FileOps {
    protected:
        int changeMode(int, unsigned) override { return EOPNOTSUPP; }
    };
    writeFile(main(), "old");
    NoModes ops;
    EXPECT_NO_THROW(saveAsLoaded(main(), backup(), "new", ops));
    EXPECT_EQ(readFile(main()), "new");
    EXPECT_EQ(readFile(backup()), "old");
    EXPECT_EQ(entries(), QStringList({"backup.xml", "main.xml"}));
    EXPECT_EQ(testsupport::fileMode(main()) & 077, 0) << "made for its owner only all the same";
}
