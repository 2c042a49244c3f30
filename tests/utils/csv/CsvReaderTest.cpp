#include "utils/csv/CsvReader.h"
#include "utils/csv/CsvReaderCallback.h"
#include "utils/csv/CsvWriter.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Records the calls as one string: S start, F(value) field, E end.
class Recorder : public CsvReaderCallback {
public:
    void startRecord() override { calls += "S "; }
    void nextField(const QString& value) override { calls += "F(" + value + ") "; }
    void endRecord() override { calls += "E "; }
    QString calls;
};

QString callsFor(const QString& text) {
    Recorder recorder;
    CsvReader(recorder).parse(text);
    return recorder.calls.trimmed();
}

struct ReaderCase {
    const char* input;
    const char* calls;
};

class CsvReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(CsvReaderTable, ReportsRecordsAndFields) {
    const ReaderCase c = GetParam();
    const QString input = QString::fromUtf8(c.input);
    EXPECT_EQ(callsFor(input).toStdString(), c.calls) << c.input;
    // The same text with other line ends reads the same.
    QString lf = input;
    lf.replace("\r\n", "\n");
    QString cr = lf;
    cr.replace('\n', '\r');
    EXPECT_EQ(callsFor(lf).toStdString(), c.calls) << "LF: " << c.input;
    EXPECT_EQ(callsFor(cr).toStdString(), c.calls) << "CR: " << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReaderTable,
    ::testing::Values(
        ReaderCase{"a,b,", "S F(a) F(b) E"},            // an empty last field is not reported
        ReaderCase{"a,,b", "S F(a) F() F(b) E"},         // an empty middle one is
        ReaderCase{",", "S F() E"},                      //
        ReaderCase{"\"\"", "S E"},                       // a quoted empty value gives no field
        ReaderCase{"a\r\n\r\nb", "S F(a) E S E S F(b) E"}, // an empty line is an empty record
        ReaderCase{"  a , b", "S F(a ) F(b) E"},         // only leading blanks are dropped
        ReaderCase{"\" a\"", "S F( a) E"},               // blanks inside quotes stay
        ReaderCase{"\"a\"\"b\",x", "S F(a\"b) F(x) E"},
        ReaderCase{"\"a,b\"c", "S F(a,bc) E"},           // text after the closing quote joins the field
        ReaderCase{"ab\"c", "S F(ab\"c) E"},             // a quote inside a field is a character
        ReaderCase{"\"x\r\ny\",z\r\nnext", "S F(x\ny) F(z) E S F(next) E"}, // a quoted line break is one LF
        ReaderCase{"\"abc", "S F(abc\n) E"},             // the stream ends inside quotes
        ReaderCase{"\"\r\n\"", "S F(\n) E"},
        ReaderCase{"\ta", "S F(\ta) E"},                 // tabs are not blanks
        ReaderCase{"a\r\n", "S F(a) E"},                 // a final line end adds no line
        ReaderCase{"", ""}));

TEST(CsvWriterTest, QuotesEveryNonEmptyFieldAndEndsRecordsWithTheLineSeparator) {
    QString out;
    CsvWriter writer(out);
    writer.startRecord();
    writer.writeField("a\"b");
    writer.writeField("");
    writer.writeField("x");
    writer.endRecord();
    writer.writeField("  lead");
    writer.endRecord();
    writer.writeField("l1\nl2");
    writer.writeField("");
    writer.endRecord();
    writer.endRecord();
    const QString sep = CsvWriter::LINE_SEPARATOR;
    EXPECT_EQ(out, "\"a\"\"b\",,\"x\"" + sep + "\"  lead\"" + sep + "\"l1\nl2\"," + sep + sep);
}

TEST(CsvWriterTest, WrittenValuesReadBackTheSame) {
    const QStringList values = {"plain", "with \"quotes\"", "a, b; c", "  leading blanks", "trailing blank ",
                                "line 1\nline 2", "\"", "Café ☕ – €", "=1+2", "tab\there", "", "last"};
    QString out;
    CsvWriter writer(out);
    for (const QString& v : values)
        writer.writeField(v);
    writer.endRecord();
    writer.writeField("crlf\r\nbreak");
    writer.writeField(""); // a trailing empty field disappears on reading
    writer.endRecord();

    struct Collector : CsvReaderCallback {
        void startRecord() override { records.append(QStringList()); }
        void nextField(const QString& value) override { records.last() << value; }
        void endRecord() override {}
        QList<QStringList> records;
    } collector;
    CsvReader(collector).parse(out);
    ASSERT_EQ(collector.records.size(), 2);
    EXPECT_EQ(collector.records[0], values);
    EXPECT_EQ(collector.records[1], QStringList{"crlf\nbreak"});
}

} // namespace
