/*
 * Tests the iCalendar format through a FormatFixture: write turns record lists into calendar bytes
 * whose lines, folds and escapes are checked exactly, and read feeds a VectorSink and returns a
 * count that the fixture's read() checks against the sink. Round trips compare what is read with
 * what was written, apart from ids, which come back 0. Further groups cover files refused whole
 * (no calendar, NUL bytes, nesting past 32 levels), time bounds for huge values, and
 * IcsInputFixup, which types bare date-time triggers and picks a keep mark that occurs nowhere in
 * its input.
 */
#include "impexp/ICalendarImpExp.h"
#include "impexp/ImpExpFailures.h"
#include "impexp/IcsInputFixup.h"

#include "../model/FakeModelHost.h"
#include "ImpExpTestSupport.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace impexptest;

namespace {

// Every line ends in CR LF, holds no other CR or LF, has at most 75 octets and splits no UTF-8
// character.
void expectFoldedLines(const QByteArray& bytes) {
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Counting CRs against CR LF pairs catches a lone CR anywhere: "a\rb\r\n" has two CRs but only
    // one pair.
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n")) << "a bare CR";
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "a bare LF";
    // The final LF leaves an empty piece behind it, which is dropped next; chopping each line's CR
    // then leaves only its content octets for the 75 limit.
    QByteArrayList physical = bytes.split('\n');
    physical.removeLast();
    for (QByteArray& line : physical) {
        line.chop(1);
        EXPECT_LE(line.size(), 75) << line.toStdString();
        // Stateless keeps no partial character between calls, so a line that ends inside a UTF-8
        // sequence is an error on its own.
        QStringDecoder strict(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        strict.decode(line);
        EXPECT_FALSE(strict.hasError()) << "a fold split a character: " << line.toHex().toStdString();
    }
}

class ICalendarTest : public FormatFixture {
protected:
    std::vector<TodoRecord> read(const QByteArray& bytes) {
        VectorSink sink;
        const int count = ics.read(bytes, sink, NOW);
        // The count that read returns must match the records it delivered.
        EXPECT_EQ(count, int(sink.records.size()));
        return sink.records;
    }
    // Wraps components, each ending in CR LF, in the smallest calendar head and tail.
    static QByteArray calendar(const QByteArray& components) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + components + "END:VCALENDAR\r\n";
    }
    static std::vector<TodoRecord> numbered(std::vector<TodoRecord> list) {
        // Ids run 1, 2, 3, so the UID lines of an export come out in list order.
        quint64 id = 1;
        for (TodoRecord& r : list)
            r.id = id++;
        return list;
    }

    FakeModelHost host;
    ICalendarImpExp ics{host};
};

TEST_F(ICalendarTest, WritesTheFixtureCalendar) {
    EXPECT_EQ(ics.getFileExtension(), ".ics");
    // The expected lines show the escapes: a comma becomes "\,", a semicolon "\;" and a newline
    // "\n", and an empty description is still written.
    const QByteArray bytes = ics.write(numbered(fixtureList()), NOW);
    const QByteArrayList expected = {
        "BEGIN:VCALENDAR",
        "PRODID:-//Orbinet//Veskal 1.0//EN",
        "VERSION:2.0",
        "METHOD:PUBLISH",
        "CALSCALE:GREGORIAN",
        "BEGIN:VTODO",
        "SUMMARY:Buy milk",
        "DESCRIPTION:2 litres\\, semi-skimmed",
        "UID:1@veskal.example.org",
        "BEGIN:VALARM",
        "TRIGGER;VALUE=DATE-TIME:20060614T071700Z",
        "ACTION:DISPLAY",
        "DURATION:PT1M",
        "END:VALARM",
        "END:VTODO",
        "BEGIN:VTODO",
        "SUMMARY:Call \"Bob\"\\, re: invoice\\; urgent",
        "DESCRIPTION:Line 1\\nLine 2",
        "UID:2@veskal.example.org",
        "COMPLETED:20060620T080000Z",
        "END:VTODO",
        "BEGIN:VTODO",
        QString::fromUtf8("SUMMARY:Café ☕ test").toUtf8(),
        "DESCRIPTION:",
        "UID:3@veskal.example.org",
        "END:VTODO",
        "END:VCALENDAR",
    };
    EXPECT_EQ(lines(bytes), expected);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("END:VCALENDAR\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "CR LF everywhere";
}

TEST_F(ICalendarTest, LongAndAwkwardTextsFoldAndReadBack) {
    QString longText;
    while (longText.size() < 200)
        longText += QString::fromUtf8("Straße é ☕ ");
    longText += "end";
    const std::vector<TodoRecord> list = {
        {longText, longText, 0, false, 7},
        // Lone CRs and CR LF become LF; other control characters are dropped.
        {QString::fromUtf8("a\r\nb\rc\x01" "d\te\x7F"), QString(QChar(0)) + "x", 0, false, 8},
    };
    const QByteArray bytes = ics.write(list, NOW);
    expectFoldedLines(bytes);
    const std::vector<TodoRecord> back = read(bytes);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].summary, longText);
    EXPECT_EQ(back[0].text, longText);
    // CR LF and the lone CR each became LF, \x01 and \x7F are gone, and the tab stays; the
    // description's leading NUL is dropped.
    EXPECT_EQ(back[1].summary, "a\nb\ncd\te");
    EXPECT_EQ(back[1].text, "x");
}

TEST_F(ICalendarTest, FoldsLinesOfEveryLengthWithinTheirOctets) {
    // A last piece of 73 octets with no blank or colon once came out as "...\r\r\n \n".
    const QByteArray path = "/home/anna/Documents/Projects/2024/veskal/exports/report/quarterly-q3.ods";
    // "SUMMARY:" takes 8 octets, which leaves 67 of the path on the first line and "q3.ods" on a
    // continuation; "DESCRIPTION:" takes 12, which leaves 63 and then "rly-q3.ods".
    ASSERT_EQ(path.size(), 73);
    // The 8 octets of the name plus 66 x make 74; the two octets of é would reach 76, so é moves
    // whole to the continuation line.
    const QString cafe = QString(66, u'x') + QString::fromUtf8("éend");
    const QByteArray expected = "BEGIN:VCALENDAR\r\n"
                                "PRODID:-//Orbinet//Veskal 1.0//EN\r\n"
                                "VERSION:2.0\r\n"
                                "METHOD:PUBLISH\r\n"
                                "CALSCALE:GREGORIAN\r\n"
                                "BEGIN:VTODO\r\n"
                                "SUMMARY:/home/anna/Documents/Projects/2024/veskal/exports/report/quarterly-\r\n"
                                " q3.ods\r\n"
                                "DESCRIPTION:/home/anna/Documents/Projects/2024/veskal/exports/report/quarte\r\n"
                                " rly-q3.ods\r\n"
                                "UID:1@veskal.example.org\r\n"
                                "END:VTODO\r\n"
                                "BEGIN:VTODO\r\n"
                                // 74 octets: the 75th is the first of the two of "é".
                                "SUMMARY:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n"
                                " \xC3\xA9" "end\r\n"
                                "DESCRIPTION:\r\n"
                                "UID:2@veskal.example.org\r\n"
                                "END:VTODO\r\n"
                                "END:VCALENDAR\r\n";
    // The second record's empty description is still written, as a bare "DESCRIPTION:".
    const std::vector<TodoRecord> list = {{path, path, 0, false, 1}, {cafe, "", 0, false, 2}};
    EXPECT_EQ(ics.write(list, NOW).toStdString(), expected.toStdString());

    // Every length of value, without blanks, with characters of one to four octets.
    const QString pieces[] = {"a", "/", QString::fromUtf8("é"), QString::fromUtf8("☕"), QString::fromUtf8("𝄞")};
    for (const QString& piece : pieces) {
        QString text;
        for (int length = 0; length < 240; ++length) {
            // The text grows by one character per step, with the piece at every seventh, so over
            // 240 lengths each fold position meets the piece's octets.
            text += length % 7 == 0 ? piece : QStringLiteral("z");
            const QByteArray bytes = ics.write({{text, text, 0, false, 1}}, NOW);
            // Names the failing text in any failure message below.
            SCOPED_TRACE(text.toStdString());
            expectFoldedLines(bytes);
            const std::vector<TodoRecord> back = read(bytes);
            ASSERT_EQ(back.size(), 1u);
            EXPECT_EQ(back[0].summary, text);
            EXPECT_EQ(back[0].text, text);
        }
    }
}

TEST_F(ICalendarTest, AnEmptyListIsNoCalendar) {
    try {
        ics.write({}, NOW);
        // Reached only if write returns instead of throwing.
        FAIL() << "no failure";
    } catch (const ValidationFailure& f) {
        EXPECT_EQ(f.message(), "Calendar must contain at least one component");
    }
}

TEST_F(ICalendarTest, ExportedListReadsBack) {
    std::vector<TodoRecord> list = fixtureList();
    list.push_back({"Past, with seconds", "", utc(1999, 12, 31, 23, 59, 59), true});
    // Three days before the epoch plus 5 s gives -259,195,000 ms, five seconds after that
    // midnight.
    list.push_back({"Before 1970", "", -86'400'000 * 3 + 5000, false});
    // libical makes no date-time after the year 3000 on its own; the form holds any four-digit year.
    list.push_back({"Far ahead", "", utc(3001, 1, 1, 0, 0), false});
    // The last second that a four-digit year can hold.
    list.push_back({"Last second", "", utc(9999, 12, 31, 23, 59, 59), true});
    // Blanks and tabs at either end of a value belong to it (libical alone would drop them).
    list.push_back({"   ", "\t indented\nand ends in blanks  ", 0, false});
    list.push_back({" padded\t", " ", 0, false});
    // An empty summary stays empty; backslashes and colons stay as they are.
    list.push_back({"", "C:\\dir\\n:\\", 0, false});
    // The write numbers ids from 1; read assigns none, so each one comes back 0.
    std::vector<TodoRecord> back = read(ics.write(numbered(list), NOW));
    for (TodoRecord& r : back)
        EXPECT_EQ(r.id, 0u);
    EXPECT_EQ(back, list);
}

TEST_F(ICalendarTest, AnAlarmBeyondFourDigitYearsIsNoCalendar) {
    // Years 10000 and -1 lie just beyond the two ends of four digits.
    for (const qint64 alarm : {utc(10000, 1, 1, 0, 0), utc(-1, 12, 31, 23, 59, 59)}) {
        try {
            // The first record's alarm is valid, so the failure comes from the second, and its
            // message quotes that record's summary.
            ics.write(numbered({{"ok", "", ALARM, false}, {"far", "", alarm, false}}), NOW);
            ADD_FAILURE() << alarm << ": written";
        } catch (const ValidationFailure& f) {
            EXPECT_EQ(f.message(), "The alarm of \"far\" lies outside the years an iCalendar file can hold");
        }
    }
}

TEST_F(ICalendarTest, ALongBodyTextReadsBackInLinearTime) {
    // Unfolded, the body is one line of 16 MB; read a piece at a time with the line's end looked
    // for anew each time, it took half a minute (and hours at 100 MB).
    const QString text = QString(16'000'000, QChar(u'x'));
    QElapsedTimer timer;
    timer.start();
    const std::vector<TodoRecord> back = read(ics.write(numbered({{"long", text, 0, false}}), NOW));
    // Twelve seconds for 16 million characters written out and read back in.
    EXPECT_LT(timer.elapsed(), 12'000);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].text, text);
}

struct ComponentCase {
    const char* name;
    QByteArray component;
    std::optional<TodoRecord> record; // none: the import fails here
};

TEST_F(ICalendarTest, ReadsComponents) {
    // Local triggers come out two hours earlier in UTC, and one in the spring gap comes out one
    // hour earlier. Only the first VALARM is read, even when it has no trigger. A missing summary
    // reads as "?", and of two summaries the first wins, even when it is empty. COMPLETED marks an
    // item done whatever its value or STATUS, and STATUS alone does nothing. Relative, date-only
    // and unreadable triggers fail the import.
    const ComponentCase cases[] = {
        {"own earlier export: bare UTC trigger",
         "BEGIN:VTODO\r\nSUMMARY:a\r\nBEGIN:VALARM\r\nTRIGGER:20240415T071500Z\r\nACTION:DISPLAY\r\nEND:VALARM\r\n"
         "END:VTODO\r\n",
         TodoRecord{"a", "", utc(2024, 4, 15, 7, 15), false}},
        {"folded bare trigger with parameters, lower case",
         "BEGIN:VTODO\r\nSUMMARY:a\r\nBEGIN:VALARM\r\ntrigger;RELATED=START:2024041\r\n 5T071500Z\r\nEND:VALARM\r\n"
         "END:VTODO\r\n",
         TodoRecord{"a", "", utc(2024, 4, 15, 7, 15), false}},
        {"local trigger",
         "BEGIN:VTODO\r\nSUMMARY:a\r\nBEGIN:VALARM\r\nTRIGGER;VALUE=DATE-TIME:20240601T093000\r\nEND:VALARM\r\n"
         "END:VTODO\r\n",
         TodoRecord{"a", "", utc(2024, 6, 1, 7, 30), false}},
        {"bare local trigger", "BEGIN:VEVENT\r\nSUMMARY:e\r\nBEGIN:VALARM\r\nTRIGGER:20240601T093015\r\nEND:VALARM\r\nEND:VEVENT\r\n",
         TodoRecord{"e", "", utc(2024, 6, 1, 7, 30, 15), false}},
        {"local trigger in the DST gap",
         "BEGIN:VTODO\r\nSUMMARY:a\r\nBEGIN:VALARM\r\nTRIGGER;VALUE=DATE-TIME:20240331T023000\r\nEND:VALARM\r\n"
         "END:VTODO\r\n",
         TodoRecord{"a", "", utc(2024, 3, 31, 1, 30), false}},
        {"only the first alarm counts",
         "BEGIN:VTODO\r\nSUMMARY:a\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nEND:VALARM\r\nBEGIN:VALARM\r\n"
         "TRIGGER:20240415T071500Z\r\nEND:VALARM\r\nEND:VTODO\r\n",
         TodoRecord{"a", "", 0, false}},
        {"a known client's placeholder alarm is an alarm like any other",
         "BEGIN:VTODO\r\nSUMMARY:a\r\nBEGIN:VALARM\r\nACTION:NONE\r\nTRIGGER;VALUE=DATE-TIME:19760401T005545Z\r\n"
         "END:VALARM\r\nEND:VTODO\r\n",
         TodoRecord{"a", "", utc(1976, 4, 1, 0, 55, 45), false}},
        {"no summary, no description", "BEGIN:VTODO\r\nUID:x\r\nEND:VTODO\r\n", TodoRecord{"?", "", 0, false}},
        {"blanks at the ends of values, a colon in a quoted parameter, text like the reader's mark",
         "BEGIN:VTODO\r\nSUMMARY;ALTREP=\"cid:x\": a \r\nDESCRIPTION:~veskal-keep~ b\\n\t\r\nEND:VTODO\r\n",
         TodoRecord{" a ", "~veskal-keep~ b\n\t", 0, false}},
        {"the first of two summaries", "BEGIN:VTODO\r\nSUMMARY:one\r\nSUMMARY;LANGUAGE=de:zwei\r\nEND:VTODO\r\n",
         TodoRecord{"one", "", 0, false}},
        {"escapes", "BEGIN:VTODO\r\nSUMMARY:a\\\\b\\, c\\; d \\N e\r\nDESCRIPTION:l1\\nl2\r\nEND:VTODO\r\n",
         TodoRecord{"a\\b, c; d \n e", "l1\nl2", 0, false}},
        {"a backslash before any other character keeps the character",
         "BEGIN:VTODO\r\nSUMMARY:a\\:b\r\nDESCRIPTION:C\\:\\\\dir \\t\\r\\x\\\"\\\xC3\xA9\\\r\nEND:VTODO\r\n",
         TodoRecord{"a:b", QString::fromUtf8("C:\\dir trx\"é"), 0, false}},
        {"an escaped blank at the end, an unknown escape spelling the reader's mark",
         "BEGIN:VTODO\r\nSUMMARY:x\\ \r\nDESCRIPTION:~veskal\\-keep~y\r\nEND:VTODO\r\n",
         TodoRecord{"x ", "~veskal-keep~y", 0, false}},
        {"a fold of an earlier export split between CR and LF",
         "BEGIN:VTODO\r\nSUMMARY:\r\n /home/anna/report.ods\r\r\n \nDESCRIPTION:d\r\nEND:VTODO\r\n",
         TodoRecord{"/home/anna/report.ods", "d", 0, false}},
        {"an empty summary is empty", "BEGIN:VTODO\r\nSUMMARY:\r\nSUMMARY:later\r\nDESCRIPTION:\r\nEND:VTODO\r\n",
         TodoRecord{"", "", 0, false}},
        {"COMPLETED whatever STATUS says", "BEGIN:VTODO\r\nSUMMARY:c\r\nCOMPLETED:20240229T120000Z\r\nSTATUS:IN-PROCESS\r\nEND:VTODO\r\n",
         TodoRecord{"c", "", 0, true}},
        {"COMPLETED with a value that does not read", "BEGIN:VTODO\r\nSUMMARY:c\r\nCOMPLETED:soon\r\nEND:VTODO\r\n",
         TodoRecord{"c", "", 0, true}},
        {"STATUS is not read", "BEGIN:VTODO\r\nSUMMARY:s\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n", TodoRecord{"s", "", 0, false}},
        {"journal", "BEGIN:VJOURNAL\r\nSUMMARY:j\r\nDESCRIPTION:d\r\nEND:VJOURNAL\r\n", TodoRecord{"j", "d", 0, false}},
        {"relative trigger",
         "BEGIN:VEVENT\r\nSUMMARY:r\r\nDTSTART;TZID=Europe/Berlin:20240305T090000\r\nBEGIN:VALARM\r\nTRIGGER:-PT15M\r\n"
         "END:VALARM\r\nEND:VEVENT\r\n",
         std::nullopt},
        {"date trigger", "BEGIN:VTODO\r\nSUMMARY:d\r\nBEGIN:VALARM\r\nTRIGGER;VALUE=DATE:20240305\r\nEND:VALARM\r\nEND:VTODO\r\n",
         std::nullopt},
        {"trigger that is no time", "BEGIN:VTODO\r\nSUMMARY:d\r\nBEGIN:VALARM\r\nTRIGGER;VALUE=DATE-TIME:soon\r\nEND:VALARM\r\nEND:VTODO\r\n",
         std::nullopt},
    };
    // On success read reports two records, and the case's record is the second; a failed case
    // throws ParseFailure and leaves exactly the first record delivered.
    for (const ComponentCase& c : cases) {
        // Each case after a good component: a failure keeps what came before it.
        VectorSink sink;
        const QByteArray file = calendar("BEGIN:VTODO\r\nSUMMARY:first\r\nEND:VTODO\r\n" + c.component);
        if (c.record) {
            EXPECT_EQ(ics.read(file, sink, NOW), 2) << c.name;
            ASSERT_EQ(sink.records.size(), 2u) << c.name;
            EXPECT_EQ(sink.records[1], *c.record) << c.name;
        } else {
            EXPECT_THROW(ics.read(file, sink, NOW), ParseFailure) << c.name;
            EXPECT_EQ(sink.records.size(), 1u) << c.name;
        }
    }
}

TEST_F(ICalendarTest, FilesOfOtherShapes) {
    // An empty calendar is no failure: it simply yields no records.
    EXPECT_TRUE(read(calendar("")).empty());
    // Every kind of component is an item; libical keeps time zones ahead of the rest.
    EXPECT_EQ(read(calendar("BEGIN:VTODO\r\nSUMMARY:a\r\nEND:VTODO\r\nBEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                            "END:VTIMEZONE\r\n")),
              (std::vector<TodoRecord>{{"?", "", 0, false}, {"a", "", 0, false}}));
    // Two calendars in one file: both are read.
    EXPECT_EQ(read(calendar("BEGIN:VTODO\r\nSUMMARY:a\r\nEND:VTODO\r\n") + calendar("BEGIN:VTODO\r\nSUMMARY:b\r\nEND:VTODO\r\n"))
                  .size(),
              2u);
    // LF line ends, a byte-order mark, a fold inside a UTF-8 character, a byte that is not UTF-8.
    const QByteArray odd = "\xEF\xBB\xBF" "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nSUMMARY:Stra\xC3\n \x9F" "e fegen \xE2\x80\r\n"
                           "\t\x93 Gehweg\nDESCRIPTION:caf\xE9\nEND:VTODO\nEND:VCALENDAR\n";
    // The split bytes rejoin once the fold and its blank or tab are removed, giving the summary
    // checked below. The lone byte before the LF is not UTF-8 and reads as U+FFFD. LF line ends
    // and the byte-order mark are accepted too.
    const std::vector<TodoRecord> records = read(odd);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].summary, QString::fromUtf8("Straße fegen – Gehweg"));
    EXPECT_EQ(records[0].text, QString::fromUtf8("caf\uFFFD"));
}

TEST_F(ICalendarTest, RejectsWhatIsNoCalendar) {
    QByteArray random(4096, Qt::Uninitialized);
    // A fixed seed makes the 4096 bytes the same on every run.
    QRandomGenerator generator(12345);
    for (char& b : random)
        b = char(generator.bounded(256));
    // The files are: empty, plain text, a calendar cut off, a to-do with no calendar, a stray
    // to-do after a good calendar, and noise.
    const QByteArray files[] = {
        "",
        "Just some text.\n",
        "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:cut off\r\n",
        "BEGIN:VTODO\r\nSUMMARY:no calendar\r\nEND:VTODO\r\n",
        calendar("BEGIN:VTODO\r\nSUMMARY:a\r\nEND:VTODO\r\n") + "BEGIN:VTODO\r\nSUMMARY:stray\r\nEND:VTODO\r\n",
        random,
    };
    for (const QByteArray& file : files) {
        VectorSink sink;
        EXPECT_THROW(ics.read(file, sink, NOW), ParseFailure) << file.left(40).toStdString();
        // Unlike a bad component inside a calendar, these fail before any record reaches the sink,
        // even the good calendar ahead of the stray to-do.
        EXPECT_TRUE(sink.records.empty());
    }
}

// VCALENDAR and depth - 1 to-dos, each inside the one before.
QByteArray nested(int depth, const QByteArray& begin = "BEGIN:VTODO") {
    // The calendar counts as the first level, so nested(33) holds 32 BEGIN lines; the closing
    // lines are always END:VTODO, whatever begin says.
    QByteArray file = "BEGIN:VCALENDAR\r\n";
    for (int i = 1; i < depth; ++i)
        file += begin + "\r\n";
    file += "SUMMARY:deep\r\n";
    for (int i = 1; i < depth; ++i)
        file += "END:VTODO\r\n";
    return file + "END:VCALENDAR\r\n";
}

TEST_F(ICalendarTest, RefusesWhatLibicalWouldReadInPartOrNotSurvive) {
    const QByteArray one = calendar("BEGIN:VTODO\r\nSUMMARY:a\r\nEND:VTODO\r\n");
    // Given a length, the bytes are copied past the NUL instead of stopping at it.
    const QByteArray inSummary = calendar(QByteArray("BEGIN:VTODO\r\nSUMMARY:a\0b\r\nEND:VTODO\r\n", 28));
    const QString nul = "Not a valid iCalendar file: it holds a NUL byte (at offset %1)";
    const QString deep = "Not a valid iCalendar file: its components nest more than 32 levels deep";
    // Each file names its expected message. The NUL offset is that of the first NUL, which is
    // one.size() when it sits between two calendars. Nesting counts a BEGIN in any case and with
    // blanks or parameters, counts it even with no END, and is not lowered by ENDs or bare END
    // lines that close nothing.
    const struct {
        const char* name;
        QByteArray file;
        QString message;
    } refused[] = {
        {"a NUL byte between two calendars", one + '\0' + one, nul.arg(one.size())},
        {"a NUL byte in a summary", inSummary, nul.arg(inSummary.indexOf('\0'))},
        {"33 levels", nested(33), deep},
        {"33 levels, never closed", nested(33).first(nested(33).indexOf("SUMMARY")), deep},
        {"33 levels, with BEGIN spelled otherwise", nested(33, "begin ;X-A=b:VTODO"), deep},
        {"33 levels between ENDs that close nothing", "END:VTODO\r\nEND:VCALENDAR\r\n" + nested(33), deep},
        // libical skips a byte-order mark ahead of the first BEGIN and counts that BEGIN.
        {"33 levels after a byte-order mark", "\xEF\xBB\xBF" + nested(33), deep},
        {"33 levels between bare ENDs that close nothing", nested(33, "BEGIN:VTODO\r\nEND"), deep},
    };
    for (const auto& c : refused) {
        VectorSink sink;
        try {
            ics.read(c.file, sink, NOW);
            ADD_FAILURE() << c.name << ": read";
        } catch (const ParseFailure& f) {
            // A failure with no message compares as empty and so fails the check.
            EXPECT_EQ(f.message().value_or("").toStdString(), c.message.toStdString()) << c.name;
        }
        // The file is refused whole: the good calendar ahead of a NUL delivers nothing either.
        EXPECT_TRUE(sink.records.empty()) << c.name;
    }
    // What is read whole.
    EXPECT_EQ(read(nested(32)).size(), 1u);
    // The byte-order mark adds no level.
    EXPECT_EQ(read("\xEF\xBB\xBF" + nested(32)).size(), 1u);
    // NULs after the last calendar are allowed, unlike a NUL between calendars.
    EXPECT_EQ(read(one + QByteArray(512, '\0') + "\r\n").size(), 1u) << "NUL padding at the end";
}

// Only a TRIGGER property whose value is a full date-time, with or without Z, gains
// VALUE=DATE-TIME. Typed triggers, durations, X-TRIGGER, TRIGGER inside another value and a time
// without seconds stay as they are. A folded name is unfolded and then fixed, and the LF line end
// is kept.
TEST(IcsInputFixupTest, AddsTheValueTypeToBareDateTimeTriggersOnly) {
    const QByteArray in = "TRIGGER:20240415T071500Z\r\nTRIGGER;VALUE=DATE-TIME:20240415T071500Z\r\nTRIGGER:-PT15M\r\n"
                          "X-TRIGGER:20240415T071500Z\r\nDESCRIPTION:TRIGGER:20240415T071500Z\r\nTRIGGER:20240415T0715\r\n"
                          "TRIG\r\n GER:20240415T071500\n";
    const QByteArray out = "TRIGGER;VALUE=DATE-TIME:20240415T071500Z\r\nTRIGGER;VALUE=DATE-TIME:20240415T071500Z\r\n"
                           "TRIGGER:-PT15M\r\nX-TRIGGER:20240415T071500Z\r\nDESCRIPTION:TRIGGER:20240415T071500Z\r\n"
                           "TRIGGER:20240415T0715\r\nTRIGGER;VALUE=DATE-TIME:20240415T071500\n";
    EXPECT_EQ(IcsInputFixup::apply(in).bytes.toStdString(), out.toStdString());
}

TEST(IcsInputFixupTest, TheMarkOccursNowhereInTheFile) {
    const struct {
        QByteArray text;
        QByteArray mark;
    } cases[] = {
        {"SUMMARY: a", "~veskal-keep~"},
        {"SUMMARY: ~veskal-keep~", "~veskal-keep-1~"},
        {"SUMMARY: ~veskal-keep~~veskal-keep-1~~veskal-keep-3~\nX:~veskal-keep-2", "~veskal-keep-2~"},
        {"SUMMARY: ~veskal-keep~ ~veskal-keep-01~ ~veskal-keep--1~ ~veskal-keep-99999999999999999999~", "~veskal-keep-1~"},
        // Unknown escapes lose their backslash, so the mark must not occur without them either.
        {"SUMMARY: ~veskal\\-keep~ ~veskal-k\\eep-1\\~", "~veskal-keep-2~"},
    };
    // Candidates run bare, then -1, -2 and so on, and the first one absent from the text wins. In
    // the third case -2 is free because its only occurrence lacks the closing "~". Forms like -01,
    // --1 or a huge number never match -1.
    for (const auto& c : cases)
        EXPECT_EQ(IcsInputFixup::apply(c.text).keepMark.toLatin1(), c.mark) << c.text.toStdString();
}

TEST(IcsInputFixupTest, TakesNoLongerForAFileFullOfMarks) {
    // About 2.4 MB of marks that each rule out the next candidate, against a file of the same
    // size whose texts only look alike.
    auto file = [](const char* stem) {
        QByteArray text = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nDESCRIPTION: " + QByteArray(stem) + "~";
        int n = 1;
        // Writes stem-1~ onwards up to the size; n ends one past the last number written, so the
        // only free mark in the marks file is stem-n~.
        for (; text.size() < 2'400'000; ++n)
            text += QByteArray(stem) + '-' + QByteArray::number(n) + '~';
        return std::pair(text + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n", n);
    };
    const auto [marks, count] = file("~veskal-keep");
    // Its texts use another stem, so its first candidate is free at once.
    const QByteArray alike = file("~veskal-kept").first;
    auto fastest = [](const QByteArray& text, QByteArray* mark) {
        // The best of three runs is compared, so a single slow run does not decide the result.
        qint64 best = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            *mark = IcsInputFixup::apply(text).keepMark.toLatin1();
            best = std::min(best, timer.elapsed());
        }
        return best;
    };
    QByteArray mark;
    const qint64 alikeMs = fastest(alike, &mark);
    EXPECT_EQ(mark, "~veskal-keep~");
    const qint64 marksMs = fastest(marks, &mark);
    EXPECT_EQ(mark, "~veskal-keep-" + QByteArray::number(count) + "~");
    // Trying candidate after candidate took half a minute here.
    EXPECT_LT(marksMs, 5 * alikeMs + 100) << marksMs << " ms against " << alikeMs << " ms";
}

} // namespace
