/*
 * Checks that PrintoutFile::write refuses four targets a printout cannot go to: a directory, a
 * symlink to itself, a symlink into a missing folder, and a FIFO. Each must throw IoFailure, whose
 * message is the path followed by the strerror text of the expected errno. The folder's listing
 * must be unchanged afterwards.
 */
#include "model/FileOps.h"
#include "print/PrintoutFile.h"
#include "utils/core/Failure.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Targets a printout cannot go to: each fails at once, naming the chosen file and why, and
// leaves nothing behind.
TEST(PrintoutFileTest, HostileTargetsFailAtOnceWithTheirCause) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString loop = dir.filePath("loop.pdf");
    // The target is relative to the link's own folder, so the link points at itself and resolving
    // it gives ELOOP.
    ASSERT_TRUE(QFile::link("loop.pdf", loop));
    const QString dangling = dir.filePath("dangling.pdf");
    // For this dangling link, the expected message names the resolved target inside the missing
    // folder, not the link.
    ASSERT_TRUE(QFile::link("missing/out.pdf", dangling));
    const QString pipe = dir.filePath("pipe.pdf");
    // ENXIO is what POSIX gives a non-blocking open for writing of a FIFO that has no reader.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const auto entries = [&dir] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    // Taken after all four targets exist, so the final comparison shows that no temporary or
    // partial file was left beside them.
    const QStringList before = entries();

    struct Case {
        QString chosen;
        QString named;
        int error;
    };
    for (const Case& c : {Case{folder, folder, EISDIR},
                          {loop, loop, ELOOP},
                          {dangling, dir.filePath("missing/out.pdf"), ENOENT},
                          {pipe, pipe, ENXIO}}) { // nobody reads it: no waiting for ever
        SCOPED_TRACE(c.chosen.toStdString());
        try {
            PrintoutFile::write(c.chosen, "%PDF-", FileOps::system());
            // Reaching this line means a hostile target was accepted.
            ADD_FAILURE() << "written";
        } catch (const IoFailure& failure) {
            EXPECT_EQ(*failure.message(), c.named + " (" + QString::fromLocal8Bit(std::strerror(c.error)) + ")");
        }
    }
    EXPECT_EQ(entries(), before);
}
