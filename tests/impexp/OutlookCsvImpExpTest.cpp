#include "impexp/LenientDateParser.h"
#include "impexp/OutlookCsvImpExp.h"

#include "../model/FakeModelHost.h"
#include "ImpExpTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace impexptest;

namespace {

class OutlookCsvTest : public FormatFixture {
protected:
    std::vector<TodoRecord> read(const QByteArray& bytes, int* count = nullptr) {
        VectorSink sink;
        const int n = csv.read(bytes, sink, NOW);
        if (count)
            *count = n;
        EXPECT_EQ(n, int(sink.records.size()));
        return sink.records;
    }

    FakeModelHost host;
    OutlookCsvImpExp csv{host};
};

const QByteArray HEADER_LINE =
    "\"Subject\",\"Start Date\",\"Due Date\",\"Reminder On/Off\",\"Reminder Date\",\"Reminder Time\","
    "\"Date Completed\",\"% Complete\",\"Total Work\",\"Actual Work\",\"Billing Information\",\"Categories\","
    "\"Companies\",\"Contacts\",\"Mileage\",\"Notes\",\"Priority\",\"Private\",\"Role\",\"Schedule+ Priority\","
    "\"Sensitivity\",\"Status\"\n";

TEST_F(OutlookCsvTest, WritesTheOutlookTaskListLayout) {
    EXPECT_EQ(csv.getFileExtension(), ".csv");
    const QByteArray expected =
        HEADER_LINE +
        "\"Buy milk\",,,\"True\",\"6/14/06\",\"9:17 AM\",,\"0.000\",\"0\",\"0\",,,,,,\"2 litres, semi-skimmed\","
        "\"Normal\",\"False\",,,\"Normal\",\"Not Started\"\n"
        "\"Call \"\"Bob\"\", re: invoice; urgent\",,,\"False\",,,\"6/20/06\",\"0.000\",\"0\",\"0\",,,,,,\"Line 1\n"
        "Line 2\",\"Normal\",\"False\",,,\"Normal\",\"Complete\"\n" +
        QString::fromUtf8("\"Café ☕ test\"").toUtf8() +
        ",,,\"False\",,,,\"0.000\",\"0\",\"0\",,,,,,,\"Normal\",\"False\",,,\"Normal\",\"Not Started\"\n"
        "\n";
    EXPECT_EQ(csv.write(fixtureList(), NOW).toStdString(), expected.toStdString());
    EXPECT_EQ(csv.write({}, NOW), HEADER_LINE + "\n") << "an empty list is the header and the empty line";
}

TEST_F(OutlookCsvTest, ReadsRowsByTheFileHeader) {
    const qint64 midnight = utc(2006, 6, 13, 22, 0);
    struct Row {
        const char* line;
        std::optional<TodoRecord> record; // none: skipped
    };
    const Row rows[] = {
        {"A,True,6/14/06,9:17 AM,Complete,n", TodoRecord{"A", "n", ALARM, true}},
        {"B,true,6/14/06,9:17 AM,,", TodoRecord{"B", "", 0, false}},          // "True" only in this case
        {"C,True,6/14/06,,Not Started,", TodoRecord{"C", "", midnight, false}}, // no time: midnight
        {"D,True, 6/14/06 ,,,", TodoRecord{"D", "", midnight, false}},         // date-only value is trimmed
        {"E,True,6/14/2006,9:17 AM,,", TodoRecord{"E", "", ALARM, false}},     // four-digit year
        {"F,True,garbage,9:17 AM,,", TodoRecord{"F", "", 0, false}},           // no alarm, still imported
        {",True,6/14/06,9:17 AM,,", std::nullopt},                             // no subject: skipped
        {"G,False,6/14/06,9:17 AM,Complete,", TodoRecord{"G", "", 0, true}},
        {"I,True,6/14/06,9:17 AM,complete,", TodoRecord{"I", "", ALARM, false}}, // "Complete" only in this case
        {"J", TodoRecord{"J", "", 0, false}},
        {"K,True,6/14/06,9:17 AM,Complete,x,extra,extra", TodoRecord{"K", "x", ALARM, true}},
        {"", std::nullopt},
        {"L,True,6/14/2006,9:17:00 AM,Completed,", TodoRecord{"L", "", 0, false}}, // seconds, other status
        {"M,True,2/30/06,9:17 AM,,", TodoRecord{"M", "", 0, false}},               // no such day
        {"N,True,3/26/06,2:30 AM,,", TodoRecord{"N", "", utc(2006, 3, 26, 1, 30), false}}, // in the DST gap
        {"O,True,6/14/06,,,\"two\r\nlines\"", TodoRecord{"O", "two\nlines", midnight, false}},
    };
    QByteArray file = "Subject,Reminder On/Off,Reminder Date,Reminder Time,Status,Notes\r\n";
    std::vector<TodoRecord> expected;
    for (const Row& row : rows) {
        file += QByteArray(row.line) + "\r\n";
        if (row.record)
            expected.push_back(*row.record);
    }
    int count = 0;
    EXPECT_EQ(read(file, &count), expected);
    EXPECT_EQ(count, int(expected.size()));
}

TEST_F(OutlookCsvTest, ARepeatedHourReadsTheSameWhateverRowCameBefore) {
    // 2:36 AM happens twice on 10/26/97 in Berlin; the first (summer time) is taken, whether
    // the row before was dated in summer or in winter.
    const TodoRecord repeated{"R", "", utc(1997, 10, 26, 0, 36), false};
    for (const char* before : {"S,True,7/1/97,9:00 AM", "W,True,1/1/98,9:00 AM", "N,False"}) {
        const std::vector<TodoRecord> records =
            read(QByteArray("Subject,Reminder On/Off,Reminder Date,Reminder Time\n") + before +
                 "\nR,True,10/26/97,2:36 AM\n");
        ASSERT_EQ(records.size(), 2u) << before;
        EXPECT_EQ(records[1], repeated) << before;
    }
}

TEST_F(OutlookCsvTest, HeaderQuirks) {
    // The later of two columns of one name wins; fields beyond the header are dropped.
    EXPECT_EQ(read("Subject,Notes,Notes\nA,first,second,third\n"), (std::vector<TodoRecord>{{"A", "second", 0, false}}));
    // A row that ends before the later column (its empty last fields are not delivered) has
    // the earlier column's value.
    EXPECT_EQ(read("Subject,Status,Notes,Status\nA,Complete,n\nB,Complete,n,Not Started\n"),
              (std::vector<TodoRecord>{{"A", "n", 0, true}, {"B", "n", 0, false}}));
    // A header alone, or nothing, gives no record.
    EXPECT_TRUE(read(HEADER_LINE).empty());
    EXPECT_TRUE(read("").empty());
    // A row whose fields all fall beyond a short header is skipped.
    EXPECT_TRUE(read("Subject\n,x,y\n").empty());
}

TEST_F(OutlookCsvTest, AWideFileCostsLittleMoreMemoryThanItsText) {
    using testsupport::heapInUse;
    if (heapInUse() == 0)
        GTEST_SKIP() << "the allocator does not report the heap in use";
    // A million columns beyond the ones read, in the header and in the row.
    QByteArray bytes = "Subject,Notes" + QByteArray(",x").repeated(1'000'000) + "\n";
    bytes += "A,n" + QByteArray(",y").repeated(1'000'000) + "\n";
    struct MeasuringSink : VectorSink {
        void add(const TodoRecord& record) override {
            VectorSink::add(record);
            peak = std::max(peak, testsupport::heapInUse());
        }
        qint64 peak = 0;
    } sink;
    const qint64 before = heapInUse();
    EXPECT_EQ(csv.read(bytes, sink, NOW), 1);
    EXPECT_EQ(sink.records, (std::vector<TodoRecord>{{"A", "n", 0, false}}));
    // The text itself takes two bytes a character while it is read.
    EXPECT_LT(sink.peak - before, 4 * bytes.size());
}

TEST_F(OutlookCsvTest, ReadsSpreadsheetAndWindowsEncodings) {
    // A byte-order mark would otherwise stick to "Subject" and hide every row.
    EXPECT_EQ(read("\xEF\xBB\xBFSubject,Notes\nA,b\n"), (std::vector<TodoRecord>{{"A", "b", 0, false}}));
    // Windows-1252, as Outlook writes it.
    EXPECT_EQ(read("Subject,Notes\nCaf\xE9 \x80,\x96 note\n"),
              (std::vector<TodoRecord>{{QString::fromUtf8("Café €"), QString::fromUtf8("– note"), 0, false}}));
}

TEST_F(OutlookCsvTest, ExportedListReadsBackInEveryLocale) {
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                               QLocale::c(), QLocale(QLocale::Korean, QLocale::SouthKorea),
                               QLocale(QLocale::Arabic, QLocale::Egypt)};
    std::vector<TodoRecord> list = fixtureList();
    list.push_back({"Past alarm, in the evening", "", utc(1999, 12, 31, 20, 45, 30), false});
    // Two-digit years come back within 20 years ahead.
    list.push_back({"Completed with alarm", "x", utc(2025, 1, 2, 3, 4), true});
    for (const QLocale& l : locales) {
        LocaleGuard guard(l);
        std::vector<TodoRecord> expected = list;
        for (TodoRecord& r : expected)
            r.alarm -= r.alarm % 60'000; // to the minute
        EXPECT_EQ(read(csv.write(list, NOW)), expected) << l.name().toStdString();
    }
}

struct ParseCase {
    QLocale locale;
    bool withTime;
    const char* text;
    std::optional<qint64> expected;
};

TEST_F(OutlookCsvTest, DateParserReadsTheLocaleShortFormsLeniently) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale c = QLocale::c();
    const ParseCase cases[] = {
        {us, true, "6/14/06 9:17 AM", ALARM},
        {us, true, "6/14/06 9:17 pm", utc(2006, 6, 14, 19, 17)},
        {us, true, "6/14/06 12:05 AM", utc(2006, 6, 13, 22, 5)},
        {us, true, "06/14/2006 9:17 AM and more", ALARM},      // any digit count; trailing text ignored
        {us, true, "6/14/06 \u202F9:17\u00A0AM", ALARM},        // any white space for a blank
        {us, true, " 6/\t14/06 9: 17  AM", ALARM},              // blanks and tabs before a field
        {us, true, "6/14/06 9:17", std::nullopt},               // no AM/PM
        {us, true, "6/14/06 9:17:00 AM", std::nullopt},         // seconds
        {us, true, "6/14/06 13:17 PM", std::nullopt},
        {us, true, "6/14/06 9:60 AM", std::nullopt},
        {us, true, "2/29/06 9:17 AM", std::nullopt},            // not a leap year
        {us, true, "2/29/04 9:17 AM", utc(2004, 2, 29, 8, 17)},
        {us, true, "13/1/06 9:17 AM", std::nullopt},
        {us, false, "6/14/85", utc(1985, 6, 13, 22, 0)},        // two digits: 80 years back ...
        {us, false, "6/14/25", utc(2025, 6, 13, 22, 0)},        // ... to 20 ahead
        {us, false, "6/14/26", utc(2026, 6, 13, 22, 0)},        // the start year, but before the start day
        {us, false, "6/21/26", utc(1926, 6, 20, 23, 0)},        // the start year, after the start day
        {us, false, "6/14/1906", utc(1906, 6, 13, 23, 0)},      // four digits as written
        {us, true, "3/26/06 2:30 AM", utc(2006, 3, 26, 1, 30)}, // DST gap: read before the gap
        {us, true, "6/14/99999 9:17 AM", utc(99999, 6, 14, 7, 17)}, // far, but an instant holds it
        {us, true, "6/14/300000000 9:17 AM", std::nullopt},    // no instant holds it (not 1970)
        {us, false, "12/31/999999999", std::nullopt},
        {us, false, "6/14/0", std::nullopt},                   // there is no year 0
        {de, true, "14.06.06 09:17", ALARM},
        {de, true, "14.06.2006 21:17:00", utc(2006, 6, 14, 19, 17)}, // 24-hour forms stop before the seconds
        {c, true, "14 Jun 2006 09:17", ALARM},
        {c, true, "14 june 2006 09:17", ALARM},                 // long names, any case
        {c, true, "14 Jux 2006 09:17", std::nullopt},
        {us, false, "", std::nullopt},
    };
    for (const ParseCase& p : cases) {
        const QString pattern = LenientDateParser::shortDateFormat(p.locale) +
                                (p.withTime ? " " + LenientDateParser::shortTimeFormat(p.locale) : QString());
        EXPECT_EQ(LenientDateParser(pattern, p.locale, NOW).parse(QString::fromUtf8(p.text)), p.expected)
            << p.text << " with " << pattern.toStdString();
    }
    EXPECT_EQ(LenientDateParser::shortTimeFormat(c), "HH:mm");
    EXPECT_EQ(LenientDateParser::shortTimeFormat(us), "h:mm AP");
}

} // namespace
