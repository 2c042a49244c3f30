/*
 * Checks how the failure handler writes log lines and shows message boxes. SetUp resets the
 * handler and installs a presenter that records each box's title and text, and TearDown closes the
 * log, resets the handler and removes the presenter. logLines reads the log in the temporary home
 * and requires every line to end with a line feed. LINE matches the fixed English date prefix that
 * starts each log line, and the tests check the log, the boxes, thread safety and the exit status
 * when reporting itself fails.
 */
#include "model/ExceptionHandler.h"
#include "model/ProcessExit.h"
#include "utils/core/Failure.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct Shown {
    QString title;
    QString text;
};

class ExceptionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ExceptionHandler::resetForTests();
        ExceptionHandler::setPresenter([this](const QString& title, const QString& text) {
            shown.push_back({title, text});
        });
    }
    void TearDown() override {
        ExceptionHandler::closeLog();
        ExceptionHandler::resetForTests();
        ExceptionHandler::setPresenter(nullptr);
    }
    // A text that ends with a line feed splits into one extra empty element, which is removed
    // here; an empty log therefore yields an empty list.
    QStringList logLines() const {
        const QString text = QString::fromUtf8(testsupport::readFile(home.userDir() + "/veskal-log.txt"));
        QStringList lines = text.split('\n');
        EXPECT_TRUE(lines.last().isEmpty()) << "every line ends with a line feed";
        lines.removeLast();
        return lines;
    }

    testsupport::TempHome home;
    std::vector<Shown> shown;
};

// Weekday, month, two-digit day, time, one zone token and a four-digit year, then a colon and a
// space; the names are English whatever the locale.
const QRegularExpression LINE(
    "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d\\d \\d\\d:\\d\\d:\\d\\d \\S+ \\d{4}: ");

} // namespace

TEST_F(ExceptionHandlerTest, FirstUseCreatesTheLogEvenWhenOnlyClosing) {
    // Closing the log is enough to create the file, even when nothing has been logged.
    ExceptionHandler::closeLog();
    EXPECT_TRUE(QFileInfo::exists(home.userDir() + "/veskal-log.txt"));
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(ExceptionHandlerTest, LogLineHasTheFixedEnglishDate) {
    // The German locale is active only while logging, which shows that the date prefix is not
    // localised; the locale is reset before the checks.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ExceptionHandler::log("hello");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(LINE.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(": hello"));

    // logLine formats the given time and message without writing anything; the day of month is
    // zero-padded to two digits.
    const QDateTime when(QDate(2024, 12, 5), QTime(14, 3, 7), QTimeZone::utc());
    EXPECT_EQ(ExceptionHandler::logLine(when, "x"), "Thu Dec 05 14:03:07 UTC 2024: x");
}

TEST_F(ExceptionHandlerTest, HandleLogsAndShowsTheBox) {
    ExceptionHandler::handle(IoFailure(QStringLiteral("disk full")));
    // A failure without a message shows as "null" in both the box and the log.
    ExceptionHandler::handle(IoFailure(std::nullopt));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Exception");
    EXPECT_EQ(shown[0].text, "IoFailure\n\ndisk full");
    EXPECT_EQ(shown[1].text, "IoFailure\n\nnull");
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(": IoFailure - disk full"));
    EXPECT_TRUE(lines[1].endsWith(": IoFailure - null"));
}

TEST_F(ExceptionHandlerTest, NoLogWhenTheDirectoryIsUnusableButTheBoxStillShows) {
    // HOME points at a plain file, so no log directory can be made under it; the box must still
    // show and the file must keep its single byte.
    testsupport::writeFile(home.file("plainfile"), "x");
    testsupport::EnvGuard guard("HOME", home.file("plainfile").toUtf8());
    ExceptionHandler::handle(IoFailure(QStringLiteral("m")));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(testsupport::readFile(home.file("plainfile")), "x");
    QStringList logs;
    for (QDirIterator it(home.path(), {"veskal-log.txt"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        logs << it.next();
    EXPECT_TRUE(logs.isEmpty()) << logs.join(", ").toStdString();
}

TEST_F(ExceptionHandlerTest, AfterCloseLogLinesAreLostButBoxesStillShow) {
    ExceptionHandler::log("before");
    ExceptionHandler::closeLog();
    // After closeLog, neither log nor handle reopens the file, so only the "before" line remains,
    // while the box still appears.
    ExceptionHandler::log("after");
    ExceptionHandler::handle(IoFailure(QStringLiteral("late")));
    EXPECT_EQ(logLines().size(), 1);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ExceptionHandlerTest, ConcurrentLinesNeverInterleave) {
    std::vector<std::thread> threads;
    // Eight threads writing 300 lines each make 2400 lines, and each line must match the prefix
    // and end with its full run of x.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 300; ++i)
                ExceptionHandler::log(QStringLiteral("thread %1 line %2 ").arg(t).arg(i) + QString(40, 'x'));
        });
    }
    for (auto& th : threads)
        th.join();
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 8 * 300);
    for (const QString& line : lines)
        ASSERT_TRUE(LINE.match(line).hasMatch() && line.endsWith(QString(40, 'x'))) << line.toStdString();
}

TEST_F(ExceptionHandlerTest, BoxFromAWorkerIsShownOnTheGuiThread) {
    std::thread::id shownOn;
    // The recorded thread id is compared with the test thread, the thread that runs the waits.
    ExceptionHandler::setPresenter([&](const QString&, const QString&) { shownOn = std::this_thread::get_id(); });
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        ExceptionHandler::handle(IoFailure(QStringLiteral("from worker")));
        returned = true;
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(shownOn, std::this_thread::get_id());
}

// EXPECT_EXIT runs the block in a child process, so a presenter that throws while reporting must
// end that process with status 1.
TEST(ExceptionHandlerDeathTest, AFailureWhileReportingExitsWithStatusOne) {
    testsupport::TempHome home;
    EXPECT_EXIT(
        {
            ExceptionHandler::setPresenter([](const QString&, const QString&) { throw std::runtime_error("no box"); });
            ExceptionHandler::handle(IoFailure(QStringLiteral("m")));
        },
        ::testing::ExitedWithCode(1), "");
}
