/*
 * Tests the settings: their default and full XML round trips, centred default bounds, and how
 * saving keeps a backup of the previous file. They also cover how a failed save is reported
 * without losing either file, the table of fallbacks when the settings file or its backup cannot
 * be read, and copies kept of unreadable or externally replaced files. SetUp resets the static
 * state of Options and the handler, counts the boxes shown and keeps the last one's text, and
 * TearDown undoes all of it. The file and copy helpers look only in the temporary home's user
 * directory.
 */
#include "model/ExceptionHandler.h"
#include "model/Options.h"
#include "model/StoredFile.h"
#include "utils/core/Failure.h"

#include "OptionsSamples.h"
#include "TestSupport.h"

#include <QDir>
#include <QFontInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

// A well-formed document whose snooze delay, 77, differs from the default of 900, so a value
// loaded from the backup can be told apart from the default.
const QByteArray GOOD_BACKUP = "<Options><__snoozeDelay>77</__snoozeDelay></Options>";
// The snooze element is never closed, so parsing this document fails.
const QByteArray MALFORMED = "<Options><__snoozeDelay>5</Options>";

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options::resetForTests();
        ExceptionHandler::resetForTests();
        ExceptionHandler::setPresenter([this](const QString&, const QString& text) {
            ++boxes;
            lastBox = text;
        });
        QDir().mkpath(home.userDir());
    }
    void TearDown() override {
        ExceptionHandler::closeLog();
        ExceptionHandler::resetForTests();
        ExceptionHandler::setPresenter(nullptr);
        Options::resetForTests();
    }
    QString main() const { return home.userDir() + "/veskal-options.xml"; }
    QString backup() const { return home.userDir() + "/veskal-options-backup.xml"; }
    // Each log line ends with a line feed, so counting line feeds counts lines; a missing log
    // counts as 0.
    int logLines() const {
        const QString path = home.userDir() + "/veskal-log.txt";
        if (!QFileInfo::exists(path))
            return 0;
        return testsupport::readFile(path).count('\n');
    }
    QStringList keptCopies() const {
        return QDir(home.userDir()).entryList({"veskal-options-unreadable-*.xml"}, QDir::Files);
    }
    QStringList replacedCopies() const {
        return QDir(home.userDir()).entryList({"veskal-options-replaced-*.xml"}, QDir::Files);
    }

    testsupport::TempHome home;
    int boxes = 0;
    QString lastBox;
};

} // namespace

TEST_F(OptionsTest, DefaultFileIsByteExact) {
    const Options options(QSize(1024, 768));
    EXPECT_EQ(options.snapshot().toXml(), DEFAULT_1024);
}

TEST_F(OptionsTest, DefaultBoundsAreCentred) {
    // The frame is centred: (1024 - 260) / 2 = 382 and (768 - 400) / 2 = 184. A width of 1023
    // gives 763 / 2, which integer division rounds down to 381.
    EXPECT_EQ(Options(QSize(1024, 768)).getDefaultFrameBounds(), (FrameBounds{382, 184, 260, 400}));
    EXPECT_EQ(Options(QSize(1023, 768)).getDefaultFrameBounds().x, 381);
}

TEST_F(OptionsTest, FullFileLoadsEveryFieldAndSavesBackIdentically) {
    // FULL sets every field to a value other than its default, and writing the parsed data back
    // must reproduce it byte for byte.
    const OptionsData d = OptionsData::fromXml(FULL, QSize(1024, 768));
    EXPECT_FALSE(d._alarmEnabled);
    EXPECT_EQ(d._alarmFile, "file:/home/pat/veskal-files/bell.wav");
    EXPECT_EQ(d._alarmSoundDuration, 0);
    EXPECT_EQ(d._alarmSoundRepeatDelay, 300);
    EXPECT_TRUE(d._centerTitle);
    EXPECT_EQ(d._dataDirectory, "/home/pat/veskal-files");
    EXPECT_EQ(d._frameBounds, (FrameBounds{-4, 20, 300, 512}));
    EXPECT_TRUE(d._ignoreDeleteConfirm);
    EXPECT_EQ(d._printHeaderFont, LightweightFont(QString("Serif"), 14, 1));
    EXPECT_EQ(d._printSummaryFont, LightweightFont(std::nullopt, 12, 3));
    EXPECT_EQ(d._printTextFont, LightweightFont(QString("Monospaced"), 10, 0));
    EXPECT_EQ(d._printTitle, "Ann's \"Work\" & Home <2025>");
    EXPECT_EQ(d._snoozeDelay, 3600);
    EXPECT_FALSE(d._trayInform);
    EXPECT_EQ(d._windowState, 1);
    EXPECT_EQ(d._windowVisible, 1);
    EXPECT_EQ(d.toXml(), FULL);
}

TEST_F(OptionsTest, MissingElementsKeepDefaultsAndNestedObjectsStartAtZero) {
    // A self-closing root and an empty open-close pair both load as the defaults.
    for (const QByteArray& doc : {QByteArray("<Options/>"), QByteArray("<Options></Options>")}) {
        EXPECT_EQ(OptionsData::fromXml(doc, QSize(1024, 768)).toXml(), DEFAULT_1024) << doc.constData();
    }
    const OptionsData partial =
        OptionsData::fromXml("<Options><__frameBounds><x>5</x></__frameBounds></Options>", QSize(1024, 768));
    EXPECT_EQ(partial._frameBounds, (FrameBounds{5, 0, 0, 0}));
}

TEST_F(OptionsTest, WindowVisibilityIsStoredInverted) {
    Options options(QSize(1024, 768));
    // Hidden is written as 1. On loading, 0 means visible and any other value, 7 included, means
    // hidden.
    options.setWindowVisible(false);
    EXPECT_TRUE(options.snapshot().toXml().contains("<__windowVisible>1</__windowVisible>"));
    for (auto [value, visible] : {std::pair{0, true}, {1, false}, {7, false}}) {
        const QByteArray doc = "<Options><__windowVisible>" + QByteArray::number(value) + "</__windowVisible></Options>";
        EXPECT_EQ(Options(OptionsData::fromXml(doc, QSize(1024, 768))).isWindowVisible(), visible) << value;
    }
}

TEST_F(OptionsTest, PrintTitleNoneAndEmptyDiffer) {
    Options options(QSize(1024, 768));
    // An empty title is written as an empty element and reads back as an empty string, while
    // nullopt leaves the element out.
    options.setPrintTitle(QString());
    const QByteArray withEmpty = options.snapshot().toXml();
    EXPECT_TRUE(withEmpty.contains("<__printTitle></__printTitle>"));
    EXPECT_EQ(OptionsData::fromXml(withEmpty, QSize(1024, 768))._printTitle, QString(""));
    options.setPrintTitle(std::nullopt);
    EXPECT_FALSE(options.snapshot().toXml().contains("__printTitle"));
}

// Each save first moves the previous settings file into the backup, so the backup always holds the
// file as it was before the latest save.
TEST_F(OptionsTest, SaveRotatesTheBackup) {
    Options options(QSize(1024, 768));
    options.save();
    EXPECT_FALSE(QFileInfo::exists(backup())) << "no previous file, no backup";
    const QByteArray first = testsupport::readFile(main());
    options.setSnoozeDelay(60);
    options.save();
    EXPECT_EQ(testsupport::readFile(backup()), first);
    options.save();
    EXPECT_EQ(testsupport::readFile(backup()), testsupport::readFile(main()));
}

TEST_F(OptionsTest, SaveFailureIsReportedAndLosesNothing) {
    Options options(QSize(1024, 768));
    options.save();
    options.setSnoozeDelay(60);
    options.save();
    const QByteArray mainBefore = testsupport::readFile(main());
    const QByteArray backupBefore = testsupport::readFile(backup());
    ASSERT_NE(mainBefore, backupBefore);

    // A document far larger than the files may grow: writing it fails half way.
    options.setPrintTitle(QString(256 * 1024, 'x'));
    {
        // The size limit applies only inside this block; the 256K-character title makes the
        // document too large, so the write fails part way.
        const testsupport::FileSizeLimit limit(64 * 1024);
        options.save();
    }
    // The failure gives one box and one IoFailure log line, and both files keep their earlier
    // bytes.
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(testsupport::readFile(main()), mainBefore);
    EXPECT_EQ(testsupport::readFile(backup()), backupBefore);
    EXPECT_EQ(QDir(home.userDir()).entryList({".veskal-options*.tmp-*"}, QDir::Files | QDir::Hidden), QStringList{})
        << "no temporary file is left";
    const QString log = QString::fromUtf8(testsupport::readFile(home.userDir() + "/veskal-log.txt"));
    EXPECT_EQ(log.count("IoFailure - "), 1) << log.toStdString();

    // With the limit gone the save succeeds, and the backup now holds the main file as it was
    // before.
    options.save();
    EXPECT_EQ(boxes, 1) << "once the disk has room the next save works";
    EXPECT_EQ(testsupport::readFile(backup()), mainBefore);
}

TEST_F(OptionsTest, LoadFallbackTable) {
    // Each row gives the state of both files, then whether loading throws, the snooze value
    // expected, hasToLoadFromBackup, the log lines, the boxes and the copies kept.
    enum Main { MainMissing, MainMalformed, MainWrongRoot, MainUnknown, MainUnreadable };
    enum Backup { BackupMissing, BackupGood, BackupMalformed, BackupUnreadable };
    struct Case {
        Main main;
        Backup backup;
        bool throws;
        int snooze;
        bool flag;
        int logLines;
        int boxes;
        int kept;
    };
    const std::vector<Case> cases = {
        {MainMissing, BackupGood, false, 77, true, 1, 0, 0}, // the settings went missing: not a first start
        {MainMissing, BackupMissing, false, 900, false, 0, 0, 0},
        // A failed file's copy is told: failure, copy and the box's own line.
        {MainMalformed, BackupGood, false, 77, true, 3, 1, 1},
        {MainWrongRoot, BackupGood, false, 77, true, 3, 1, 1},
        {MainUnknown, BackupGood, false, 77, true, 3, 1, 1},
        {MainMalformed, BackupMissing, false, 900, false, 3, 1, 1},
        {MainMalformed, BackupUnreadable, false, 900, false, 4, 2, 1},
        {MainMalformed, BackupMalformed, true, 0, false, 3, 1, 1},
        {MainUnreadable, BackupGood, false, 77, true, 1, 0, 0},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        // Every row starts with an empty user directory, fresh handler and Options state, and no
        // boxes counted.
        QDir(home.userDir()).removeRecursively();
        QDir().mkpath(home.userDir());
        ExceptionHandler::resetForTests();
        Options::resetForTests();
        boxes = 0;
        switch (c.main) {
        case MainMissing: break;
        case MainMalformed: testsupport::writeFile(main(), MALFORMED); break;
        case MainWrongRoot: testsupport::writeFile(main(), "<Settings/>"); break;
        case MainUnknown: testsupport::writeFile(main(), "<Options><__colour>1</__colour></Options>"); break;
        // A directory at the file's path stands for a file that cannot be read.
        case MainUnreadable: QDir().mkpath(main()); break;
        }
        switch (c.backup) {
        case BackupMissing: break;
        case BackupGood: testsupport::writeFile(backup(), GOOD_BACKUP); break;
        case BackupMalformed: testsupport::writeFile(backup(), MALFORMED); break;
        case BackupUnreadable: QDir().mkpath(backup()); break;
        }
        // When both files are malformed, loading throws LoadFailure and leaves both files as they
        // were.
        if (c.throws) {
            EXPECT_THROW(Options::loadOptions(), LoadFailure);
            EXPECT_EQ(testsupport::readFile(main()), MALFORMED);
            EXPECT_EQ(testsupport::readFile(backup()), MALFORMED);
        } else {
            const auto options = Options::loadOptions();
            EXPECT_EQ(options->getSnoozeDelay(), c.snooze);
        }
        EXPECT_EQ(Options::hasToLoadFromBackup(), c.flag);
        EXPECT_EQ(logLines(), c.logLines);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(keptCopies().size(), c.kept);
    }
}

TEST_F(OptionsTest, FifoInPlaceOfTheSettingsFileIsRefusedAtOnce) {
    // A FIFO sits where the settings file belongs. Loading must end without blocking on it, take
    // 77 from the backup and log the path as not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(main()).constData(), 0600), 0);
    testsupport::writeFile(backup(), GOOD_BACKUP);
    int snooze = 0;
    EXPECT_TRUE(testsupport::finishesBesideFifo(main(), [&] { snooze = Options::loadOptions()->getSnoozeDelay(); }))
        << "reading the FIFO blocked the start-up";
    EXPECT_EQ(snooze, 77);
    EXPECT_TRUE(Options::hasToLoadFromBackup());
    ExceptionHandler::closeLog();
    EXPECT_TRUE(QString::fromUtf8(testsupport::readFile(home.userDir() + "/veskal-log.txt"))
                    .contains("Cannot load options file. Trying backup. " + main() + " (Not a regular file)"));
}

TEST_F(OptionsTest, BackupThatCannotBeRefreshedIsLoggedWithTheFileItConcerns) {
    Options options(QSize(1024, 768));
    options.save();
    // With a folder in the backup's place, only refreshing the backup fails, so the save itself
    // shows no box.
    QDir().mkpath(backup()); // a folder where the backup belongs
    options.save();
    EXPECT_EQ(boxes, 0) << "the settings were saved; only the backup is stale";
    ExceptionHandler::closeLog();
    const QString log = QString::fromUtf8(testsupport::readFile(home.userDir() + "/veskal-log.txt"));
    EXPECT_TRUE(log.contains(": Cannot refresh the options backup. " + backup() + " (")) << log.toStdString();
    EXPECT_FALSE(log.contains(".tmp-")) << "the user never saw the temporary file";
}

TEST_F(OptionsTest, TemporaryFilesOfAKilledSaveAreRemovedAtStart) {
    // The two temporary files with a plain suffix are removed at load, while the one whose suffix
    // contains a dot is left.
    const QStringList ours = {home.userDir() + "/.veskal-options.xml.tmp-lr7snspaw",
                              home.userDir() + "/.veskal-options-backup.xml.tmp-1"};
    const QString other = home.userDir() + "/.veskal-options.xml.tmp-keep.me";
    for (const QString& f : ours + QStringList{other})
        testsupport::writeFile(f, "partial");
    Options::loadOptions();
    for (const QString& f : ours)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(other));
}

TEST_F(OptionsTest, KeptCopyHoldsTheUnreadableFile) {
    testsupport::writeFile(main(), MALFORMED);
    // The settings file is malformed and there is no backup. Two saves still leave exactly one
    // kept copy, holding the malformed bytes.
    auto options = Options::loadOptions();
    options->save();
    options->save();
    const QStringList kept = keptCopies();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(testsupport::readFile(home.userDir() + "/" + kept[0]), MALFORMED);
}

// A start that fell back to the backup used to move the failed file into the backup at its
// first save; damaged once more, the settings file then ended the next start.
TEST_F(OptionsTest, AFailedFileNeverBecomesTheBackup) {
    testsupport::writeFile(main(), MALFORMED);
    // The backup holds 77, so the start falls back to it, and the save that follows must leave the
    // backup exactly as it was.
    testsupport::writeFile(backup(), GOOD_BACKUP);
    auto options = Options::loadOptions();
    options->save(); // every start saves once
    EXPECT_EQ(testsupport::readFile(backup()), GOOD_BACKUP);

    testsupport::writeFile(main(), MALFORMED);
    // Resetting the static loading state makes the next load behave like a new start.
    Options::resetForTests();
    ASSERT_NO_THROW(options = Options::loadOptions());
    EXPECT_EQ(options->getSnoozeDelay(), 77);
    EXPECT_TRUE(Options::hasToLoadFromBackup());
    EXPECT_EQ(keptCopies().size(), 1) << "the same bytes are kept once";
    options->save();
    EXPECT_EQ(testsupport::readFile(backup()), GOOD_BACKUP);
    EXPECT_TRUE(replacedCopies().isEmpty()) << "the failed file is kept once, as unreadable";
    // The loaded settings are in place now: the next save keeps them as the backup.
    const QByteArray saved = testsupport::readFile(main());
    options->setSnoozeDelay(60);
    options->save();
    // The main file now holds settings the program wrote, so the next save moves them into the
    // backup as usual.
    EXPECT_EQ(testsupport::readFile(backup()), saved);

    // Settings changed behind the program's back are kept aside when a save replaces them.
    const QByteArray backupBefore = testsupport::readFile(backup());
    // Writing the file from outside the program makes the next save keep it as a replaced copy and
    // leave the backup unchanged.
    testsupport::writeFile(main(), GOOD_BACKUP);
    options->save();
    EXPECT_EQ(testsupport::readFile(backup()), backupBefore);
    const QStringList replaced = replacedCopies();
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(testsupport::readFile(home.userDir() + "/" + replaced[0]), GOOD_BACKUP);
    // Each failed start tells where the failed file is kept; a copy kept later in the run is
    // not told again.
    EXPECT_EQ(boxes, 2);

    // In a run that has told of no copy yet, the first one is told, in the settings' words.
    StoredFile::resetForTests();
    testsupport::writeFile(main(), "<Options><__snoozeDelay>12</__snoozeDelay></Options>");
    // Once the copy state has been reset, this save keeps the externally written file again and
    // shows a third box.
    options->save();
    ASSERT_EQ(boxes, 3);
    EXPECT_TRUE(lastBox.startsWith("ReplacedFileFailure\n\nKept a copy of " + main() + ", which the program had neither read nor written, as "))
        << lastBox.toStdString();
    EXPECT_TRUE(lastBox.endsWith(". The settings in use were saved in its place.")) << lastBox.toStdString();
}

TEST_F(OptionsTest, ConcurrentSavesAndSettersLeaveLoadableFiles) {
    Options options(QSize(1024, 768));
    std::atomic<bool> done{false};
    // One thread keeps changing two settings while two others save 30 times each, to show that
    // concurrent saves and setters never leave a file that fails to parse.
    std::thread setter([&] {
        for (int i = 0; !done; ++i) {
            options.setSnoozeDelay(i);
            options.setPrintTitle(QString(i % 50, 'a'));
        }
    });
    std::vector<std::thread> savers;
    for (int t = 0; t < 2; ++t)
        savers.emplace_back([&] {
            for (int i = 0; i < 30; ++i)
                options.save();
        });
    for (auto& s : savers)
        s.join();
    done = true;
    setter.join();
    EXPECT_NO_THROW(OptionsData::fromXml(testsupport::readFile(main()), QSize(1024, 768)));
    EXPECT_NO_THROW(OptionsData::fromXml(testsupport::readFile(backup()), QSize(1024, 768)));
    // No box means none of the 60 saves failed.
    EXPECT_EQ(boxes, 0);
}

TEST(LightweightFont, StyleAndNameRules) {
    struct Case {
        int style;
        bool bold;
        bool italic;
    };
    // Styles 0 to 3 give plain, bold, italic and bold italic; 4, 5 and -1 all give a plain font.
    for (const Case c : {Case{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {4, false, false},
                         {5, false, false}, {-1, false, false}}) {
        const QFont f = LightweightFont(QString("Serif"), 11, c.style).getFont();
        EXPECT_EQ(f.bold(), c.bold) << c.style;
        EXPECT_EQ(f.italic(), c.italic) << c.style;
        EXPECT_EQ(f.pointSize(), 11);
    }
    // A font with no name gets the sans-serif style hint.
    EXPECT_EQ(LightweightFont(std::nullopt, 10, 0).getFont().styleHint(), QFont::SansSerif);
    // A LightweightFont built from a QFont recovers the point size, 9, and the style, 3, from that
    // font.
    const LightweightFont copied(LightweightFont(QString("Monospaced"), 9, 3).getFont());
    EXPECT_EQ(copied.size(), 9);
    EXPECT_EQ(copied.style(), 3);
}

// The family a generic name resolves to depends on the fonts installed; it is asked of Qt the
// way the program's fonts resolve, never written down here.
static QString resolvedFamily(const QString& generic, QFont::StyleHint hint) {
    QFont probe(generic);
    probe.setStyleHint(hint);
    return QFontInfo(probe).family();
}

TEST(LightweightFont, LogicalNamesKeepTheirTextAndDrawWithTheirGenericFamily) {
    struct Case {
        QString name;
        QFont::StyleHint hint;
        QString generic; // the fontconfig family the logical name draws with
    };
    // Each logical name keeps its own text as the family, gets the matching style hint, and draws
    // with whatever family the generic name resolves to.
    for (const Case& c : {Case{"Dialog", QFont::SansSerif, "Sans Serif"},
                          {"SansSerif", QFont::SansSerif, "Sans Serif"},
                          {"sansserif", QFont::SansSerif, "Sans Serif"},
                          {"Serif", QFont::Serif, "Serif"},
                          {"Monospaced", QFont::Monospace, "Monospace"},
                          {"DialogInput", QFont::Monospace, "Monospace"}}) {
        const QFont font = LightweightFont(c.name, 12, 1).getFont();
        EXPECT_EQ(font.family(), c.name);
        EXPECT_EQ(font.styleHint(), c.hint) << c.name.toStdString();
        const QString drawnWith = QFontInfo(font).family();
        EXPECT_EQ(drawnWith, resolvedFamily(c.generic, c.hint)) << c.name.toStdString();
        // Never the logical name itself: no installed family answers to it.
        EXPECT_NE(drawnWith.compare(c.name, Qt::CaseInsensitive), 0) << c.name.toStdString();
        // Converting the resulting QFont back gives a value equal to the one it was built from.
        EXPECT_EQ(LightweightFont(font), LightweightFont(c.name, 12, 1)) << c.name.toStdString();
    }
    // Logical names are recognised regardless of case.
    EXPECT_TRUE(LightweightFont::isLogicalName("DIALOG"));
    // An installed family is used as it is and keeps its own name.
    const QString installed = resolvedFamily("Serif", QFont::Serif);
    EXPECT_FALSE(LightweightFont::isLogicalName(installed));
    // An installed family is not a logical name, so it draws as itself and keeps its name when
    // converted back.
    const QFont real = LightweightFont(installed, 10, 0).getFont();
    EXPECT_EQ(QFontInfo(real).family(), installed);
    EXPECT_EQ(LightweightFont(real).name(), installed);
}
