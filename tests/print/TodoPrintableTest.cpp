#include "model/LightweightFont.h"
#include "model/TodoItem.h"
#include "model/widgets/AlarmTimeFormat.h"
#include "print/PrintFailure.h"
#include "print/TodoPrintable.h"
#include "TestSupport.h"
#include "utils/core/Nls.h"

#include "../model/FakeModelHost.h"
#include "PrintTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using printtest::LeadingMeasurer;
using Role = PrintOp::Role;

namespace {

// items collects every item made by item(), and printable() lays all of them out in creation
// order. Tests call items.clear() to start a new list.
class TodoPrintableTest : public ::testing::Test {
protected:
    // Extra leading, in points, that the measurer adds to every font and laid-out line.
    static constexpr qreal LEADING = 2;

    std::shared_ptr<TodoItem> item(const QString& summary, const QString& text = QString(), bool completed = false) {
        // Each item is kept in items as well as returned, so every later printable() call includes
        // it.
        auto made = TodoItem::create(host, summary, text, 0, completed);
        items.push_back(made);
        return made;
    }
    TodoPrintable printable() { return TodoPrintable(items, host.options(), nls, FakeModelHost::START_TIME); }
    PrintPage page(const TodoPrintable& p, int index) {
        PrintPage ops;
        // On a missing page the ops are still returned, possibly empty, and the failure is
        // reported together with the index.
        EXPECT_EQ(p.print(measurer, format, index, &ops), TodoPrintable::Result::PAGE_EXISTS) << index;
        return ops;
    }
    // Keeps the ops of one role in page order, so index 0 is the first one drawn.
    static std::vector<PrintOp> only(const PrintPage& ops, Role role) {
        std::vector<PrintOp> out;
        for (const PrintOp& op : ops) {
            if (op.role == role)
                out.push_back(op);
        }
        return out;
    }
    qreal height(const QFont& font) const { return measurer.heights(font).height(); }
    // Where the first baseline after a header lies: the header line, then twice the font height.
    qreal headerEnd(const TodoPrintable& p, const QFont& current) const {
        // Only the header line's vertical metrics are used here. For example, with ascent 6,
        // descent 2, leading 2 and a current font height of 14, the first baseline lies at 6 + 2 +
        // 2 + 28 = 38.
        const LaidLine header = measurer.layoutLine(nls.get("printout-title"), p.headerFont());
        return header.ascent + header.descent + header.leading + 2 * height(current);
    }

    FakeModelHost host;
    Nls nls = Nls::load("veskal");
    // Backed by pointDevice, so one measured unit equals one point, as on the page format.
    LeadingMeasurer measurer{LEADING};
    // Lays out on 300 by 400 imageable units, at one unit per point.
    PageFormat format{36, 36, 300, 400, 1};
    QList<std::shared_ptr<TodoItem>> items;
};

} // namespace

TEST_F(TodoPrintableTest, OneShortItemOnOnePage) {
    item("Buy milk", "two litres");
    const TodoPrintable p = printable();
    const PrintPage ops = page(p, 0);
    // Header, summary, body, page number and date, in that order.
    ASSERT_EQ(ops.size(), 5u);
    const qreal bodyHeight = height(p.textFont()); // L, leading included

    EXPECT_EQ(ops[0].role, Role::Header);
    // The header text comes from the catalogue loaded into nls, since no print title is set.
    EXPECT_EQ(ops[0].text, "Veskal!");
    EXPECT_EQ(ops[0].at.x(), 0);
    // With centring off, the header starts at the left edge with its baseline one ascent down.
    EXPECT_NEAR(ops[0].at.y(), measurer.layoutLine("Veskal!", p.headerFont()).ascent, 1e-3);

    // The summary sits at the header's end (the body font's height counts there), cut to a
    // whole number; the body follows half a line and an ascent lower.
    const float summaryOffset = float(headerEnd(p, p.textFont()));
    EXPECT_EQ(ops[1].role, Role::Summary);
    EXPECT_EQ(ops[1].text, "Buy milk");
    EXPECT_EQ(ops[1].font, p.summaryFont());
    EXPECT_EQ(ops[1].at, QPointF(0, int(summaryOffset)));
    EXPECT_EQ(ops[2].role, Role::Body);
    EXPECT_EQ(ops[2].text, "two litres");
    EXPECT_EQ(ops[2].font, p.textFont());
    // Body baseline is the summary's plus half a body line plus the body ascent. For example, 38 +
    // 7 + 9 = 54 for a height of 14 and an ascent of 9.
    EXPECT_NEAR(ops[2].at.y(), summaryOffset + 0.5 * bodyHeight + measurer.heights(p.textFont()).ascent, 1e-3);

    // Footer: the summary font is the current one by now.
    const qreal footerBaseline = format.imageableHeight - 0.1 * height(p.summaryFont());
    EXPECT_EQ(ops[3].role, Role::PageNumber);
    EXPECT_EQ(ops[3].text, "Page 1");
    EXPECT_EQ(ops[3].at, QPointF(0, footerBaseline));
    EXPECT_EQ(ops[4].role, Role::Date);
    EXPECT_EQ(ops[4].text, AlarmTimeFormat::format(FakeModelHost::START_TIME));
    EXPECT_EQ(ops[4].text, "Dec 1, 2024 12:00 AM");
    // The date is right-aligned, starting 1.1 times its own advance from the right edge, which
    // leaves a gap of a tenth of its width.
    EXPECT_NEAR(ops[4].at.x(), format.imageableWidth - 1.1 * measurer.advance(p.footerFont(), ops[4].text), 1e-3);
    EXPECT_EQ(ops[4].at.y(), footerBaseline);

    // Pre-filled with an op, to show that asking for a page past the end clears what it was given.
    PrintPage second{ops[0]};
    EXPECT_EQ(p.print(measurer, format, 1, &second), TodoPrintable::Result::NO_SUCH_PAGE);
    EXPECT_TRUE(second.empty());
}

TEST_F(TodoPrintableTest, FontsComeFromTheSettingsOrTheDefaults) {
    const TodoPrintable defaults = printable();
    // Each role has its own default font when the options hold none.
    EXPECT_EQ(defaults.headerFont(), LightweightFont::makeFont("sansserif", 0, 8));
    EXPECT_EQ(defaults.summaryFont(), LightweightFont::makeFont("sansserif", 1, 14));
    EXPECT_EQ(defaults.textFont(), LightweightFont::makeFont("sansserif", 0, 10));
    EXPECT_EQ(defaults.footerFont(), LightweightFont::makeFont("sansserif", 0, 8));
    host.options().setPrintHeaderFont(LightweightFont(QString("Serif"), 11, 2));
    host.options().setPrintSummaryFont(LightweightFont(QString("Monospaced"), 9, 0));
    host.options().setPrintTextFont(LightweightFont(QString("Garamond"), 12, 1));
    const TodoPrintable set = printable();
    EXPECT_EQ(set.headerFont(), LightweightFont(QString("Serif"), 11, 2).getFont());
    EXPECT_EQ(set.summaryFont(), LightweightFont(QString("Monospaced"), 9, 0).getFont());
    EXPECT_EQ(set.textFont(), LightweightFont(QString("Garamond"), 12, 1).getFont());
    // The footer keeps its default whatever the options set.
    EXPECT_EQ(set.footerFont(), defaults.footerFont());
}

TEST_F(TodoPrintableTest, HeaderTitleIsFixedAndItsCentringReadAtEveryHeader) {
    item("a");
    struct Case {
        std::optional<QString> title;
        QString header;
    };
    // A missing or empty title leaves the catalogue title alone; any other title is appended after
    // " - ".
    for (const Case& c : {Case{std::nullopt, "Veskal!"}, {QString(""), "Veskal!"}, {QString("My list"), "Veskal! - My list"}}) {
        host.options().setPrintTitle(c.title);
        EXPECT_EQ(only(page(printable(), 0), Role::Header).at(0).text, c.header);
    }

    host.options().setPrintTitle(QString("My list"));
    const TodoPrintable p = printable();
    host.options().setPrintTitle(QString("Another")); // too late: fixed when the printout was made
    const PrintPage left = page(p, 0);
    // The centring option changed after p was built still takes effect, so it is read at each
    // print.
    host.options().setCenterPrintTitle(true);
    const PrintPage centred = page(p, 0);
    const PrintOp header = only(centred, Role::Header).at(0);
    EXPECT_EQ(header.text, "Veskal! - My list");
    const qreal width = measurer.layoutLine(header.text, p.headerFont()).advance;
    // Centred to half a unit: the header's left edge is half the page width minus half its
    // advance.
    EXPECT_NEAR(header.at.x(), format.imageableWidth / 2 - width / 2, 0.5);
    EXPECT_GT(header.at.x(), 0);
    // Nothing else moves.
    ASSERT_EQ(left.size(), centred.size());
    // Centring moves the header only sideways; every other op keeps its exact point.
    EXPECT_EQ(left[0].at.y(), centred[0].at.y());
    for (std::size_t i = 1; i < left.size(); ++i)
        EXPECT_EQ(left[i].at, centred[i].at) << i;
}

TEST_F(TodoPrintableTest, CompletedSummariesAreStruckThroughAndNothingElseIs) {
    item("open", "body");
    item("done", "body too", true);
    const TodoPrintable p = printable();
    const PrintPage ops = page(p, 0);
    const std::vector<PrintOp> lines = only(ops, Role::Strike);
    // Only the completed item's summary is struck.
    ASSERT_EQ(lines.size(), 1u);
    const PrintOp done = only(ops, Role::Summary).at(1);
    ASSERT_EQ(done.text, "done");
    const PrintOp& line = lines[0];
    const qreal ascent = measurer.heights(p.summaryFont()).ascent;
    EXPECT_EQ(line.at.y(), line.to.y());
    EXPECT_GT(line.at.y(), done.at.y() - ascent);
    EXPECT_LT(line.at.y(), done.at.y());
    // Strike y is the baseline plus the truncation of -ascent + 0.55 * height. For example, ascent
    // 13 and height 19 give -2.55, cut toward zero to -2.
    EXPECT_EQ(line.at.y(), done.at.y() + int(-ascent + 0.55 * height(p.summaryFont())));
    EXPECT_EQ(line.at.x(), 0);
    // The strike runs from the left edge to the summary's advance, cut to whole units.
    EXPECT_EQ(line.to.x(), int(measurer.advance(p.summaryFont(), "done")));
    // The pen is one point wide, expressed in device units.
    EXPECT_EQ(line.lineWidth, format.unitsPerPoint);
}

TEST_F(TodoPrintableTest, TheStrikeLineIsPaintedAcrossTheWholeSummary) {
    // Painted the way the printer gets it: a line leaves no gap in its row, letters do.
    item("Wipe it", "", false);
    item("Wipe it", "", true);
    const TodoPrintable p = printable();
    const PrintPage ops = page(p, 0);
    const std::vector<PrintOp> summaries = only(ops, Role::Summary);
    ASSERT_EQ(summaries.size(), 2u);
    const PrintOp line = only(ops, Role::Strike).at(0);
    // A line of at least 20 units, so that sampling its columns means something.
    ASSERT_GT(line.to.x() - line.at.x(), 20);
    QImage image(int(format.imageableWidth), int(format.imageableHeight), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // paint is static and needs only the ops, as the printer gets them.
        TodoPrintable::paint(painter, ops);
    }
    // Whether column x is dark in the rows where the line lies, dy below the struck summary's.
    const auto darkAt = [&image, &line](int x, int dy) {
        // Two rows are sampled, the line's row and the one above, so a one-unit line counts in
        // either.
        for (int y = int(line.at.y()) - 1 + dy; y <= int(line.at.y()) + dy; ++y) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
        return false;
    };
    // The open summary lies this far above the struck one, so a negative dy samples the same rows
    // in the open summary.
    const int openToDone = int(summaries[1].at.y() - summaries[0].at.y());
    bool openHasGap = false;
    // The line's first and last columns are skipped.
    for (int x = int(line.at.x()) + 1; x < int(line.to.x()); ++x) {
        EXPECT_TRUE(darkAt(x, 0)) << "no line at x = " << x;
        // The check passes when some column has no ink in the open summary's rows, which shows
        // that letters leave gaps.
        openHasGap = openHasGap || !darkAt(x, -openToDone);
    }
    EXPECT_TRUE(openHasGap) << "the open summary's letters alone would pass as a line";
}

TEST_F(TodoPrintableTest, EmptyParagraphsAreDroppedAndEmptyBodiesTakeOneAndAHalfLines) {
    item("x", "a\n\nb");
    const PrintPage doubled = page(printable(), 0);
    items.clear();
    item("x", "a\nb");
    const PrintPage single = page(printable(), 0);
    // "a\n\nb" lays out exactly like "a\nb": the empty paragraph adds no op and no space.
    ASSERT_EQ(doubled.size(), single.size());
    for (std::size_t i = 0; i < single.size(); ++i) {
        EXPECT_EQ(doubled[i].text, single[i].text) << i;
        EXPECT_EQ(doubled[i].at, single[i].at) << i;
    }
    const std::vector<PrintOp> body = only(single, Role::Body);
    ASSERT_EQ(body.size(), 2u);
    const TodoPrintable p = printable();
    const FontHeights text = measurer.heights(p.textFont());
    // Paragraphs are half a line apart, no blank line.
    EXPECT_NEAR(body[1].at.y() - body[0].at.y(), text.descent + text.leading + 0.5 * text.height() + text.ascent, 1e-3);

    items.clear();
    item("first");
    item("second");
    const std::vector<PrintOp> summaries = only(page(printable(), 0), Role::Summary);
    const float offset = float(headerEnd(p, p.textFont()));
    EXPECT_EQ(summaries.at(0).at.y(), int(offset));
    // A summary whose body is empty takes one and a half body lines before the next one. For
    // example, 38 + 7 + 14 = 59 for a height of 14, computed in float and then truncated.
    EXPECT_EQ(summaries.at(1).at.y(), int(offset + float(0.5 * text.height()) + float(text.height())));
}

TEST_F(TodoPrintableTest, LongWordsAreBrokenInsideAndNothingIsLost) {
    const QString word(200, u'w');
    const TodoPrintable p = printable();
    // A single word wider than the page is broken inside it, and every piece fits the width.
    const std::vector<LaidLine> lines = measurer.breakLines(word, p.textFont(), format.imageableWidth);
    ASSERT_GT(lines.size(), 1u);
    QString joined;
    for (const LaidLine& line : lines) {
        EXPECT_LE(line.advance, format.imageableWidth);
        joined += line.text;
    }
    EXPECT_EQ(joined, word);

    item("long", "short words first " + word);
    QString printed;
    for (const PrintOp& op : only(page(printable(), 0), Role::Body)) {
        EXPECT_EQ(op.at.x(), 0);
        printed += op.text;
    }
    // The blank before the long word ends the first line and is dropped, so the texts join with no
    // space there.
    EXPECT_EQ(printed, "short words first" + word) << "the blank ends the first line";
}

TEST_F(TodoPrintableTest, SummariesTooWideOrWithLineBreaksTakeSeveralStruckLines) {
    QStringList words;
    for (int i = 1; i <= 30; ++i)
        words << QString("word%1").arg(i);
    // Thirty words joined by single blanks, wider than the 300-unit page.
    const QString wide = words.join(' ');
    const QString longWord(60, u'W');
    struct Case {
        const char* name;
        QString summary;
        QStringList lines; // empty: several lines holding the summary's words
    };
    for (const Case& c : {Case{"wider than the page", wide, {}},
                          {"one long word", longWord, {}},
                          {"a line break", "first line\nsecond", {"first line", "second"}},
                          {"a line break from another system", "first line\r\nsecond", {"first line", "second"}},
                          {"line breaks in a row", "first\n\nsecond\n", {"first", "second"}}}) {
        SCOPED_TRACE(c.name);
        items.clear();
        // Completed, so that every summary line also gets a strike op.
        item(c.summary, "body", true);
        const TodoPrintable p = printable();
        const PrintPage ops = page(p, 0);
        const std::vector<PrintOp> summary = only(ops, Role::Summary);
        const std::vector<PrintOp> strikes = only(ops, Role::Strike);
        ASSERT_GE(summary.size(), 2u);
        ASSERT_EQ(strikes.size(), summary.size()) << "every line is struck";
        QStringList texts;
        for (std::size_t i = 0; i < summary.size(); ++i) {
            const PrintOp& line = summary[i];
            texts << line.text;
            EXPECT_EQ(line.font, p.summaryFont());
            EXPECT_EQ(line.at.x(), 0);
            EXPECT_LE(measurer.advance(p.summaryFont(), line.text), format.imageableWidth) << line.text.toStdString();
            EXPECT_EQ(strikes[i].at.y(), line.at.y() + int(-measurer.heights(p.summaryFont()).ascent
                                                           + 0.55 * height(p.summaryFont())));
            EXPECT_EQ(strikes[i].to.x(), int(measurer.advance(p.summaryFont(), line.text)));
            EXPECT_LE(strikes[i].to.x(), format.imageableWidth);
            if (i > 0) // a summary line apart, cut to whole units
                EXPECT_NEAR(line.at.y() - summary[i - 1].at.y(), height(p.summaryFont()), 1.0);
        }
        if (c.lines.isEmpty()) {
            // Breaks fall at blanks and drop them, so the lines rejoin with one blank. A single
            // long word's pieces rejoin with nothing between them.
            EXPECT_EQ(texts.join(c.summary.contains(' ') ? " " : ""), c.summary) << "nothing lost";
        } else {
            EXPECT_EQ(texts, c.lines);
        }
        // The first line stays where a one-line summary is, and the body follows the last
        // line as it follows a one-line summary.
        const float first = float(headerEnd(p, p.textFont()));
        EXPECT_EQ(summary.front().at.y(), int(first));
        const PrintOp body = only(ops, Role::Body).at(0);
        EXPECT_NEAR(body.at.y() - summary.back().at.y(),
                    0.5 * height(p.textFont()) + measurer.heights(p.textFont()).ascent, 1.0);
    }
}

// Tens of thousands of letters in a large font are wider than Qt's fixed-point widths hold;
// such a summary is still broken to the page, every letter printed.
TEST_F(TodoPrintableTest, AHugeSummaryIsBrokenToThePageWhole) {
    const LightweightFont large(QString("SansSerif"), 72, LightweightFont::BOLD);
    host.options().setPrintSummaryFont(large);
    QPrinter printer(QPrinter::HighResolution);
    const QtTextMeasurer onPaper(&printer);
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const PageFormat paper{0, 0, qreal(area.width()), qreal(area.height()), printer.resolution() / 72.0};
    // Half as wide again as 2^31 sixty-fourths of a unit: the whole sum would come out negative.
    const qreal letter = onPaper.advance(large.getFont(), "W");
    // Letters enough to span 1.5 * 2^31 sixty-fourths of a unit. For example, a letter of 600
    // units gives 83886 letters.
    const QString summary(qsizetype(1.5 * 2147483648.0 / 64 / letter), u'W');
    item(summary, "body");
    QString printed;
    int tooWide = 0;
    // Laid out on the printer's own resolution, at resolution / 72 units per point.
    for (const PrintPage& ops : printable().layoutPages(onPaper, paper)) {
        for (const PrintOp& op : only(ops, Role::Summary)) {
            // Measured letter by letter: the whole line's advance would wrap round as well.
            tooWide += qreal(op.text.size() - 1) * letter > paper.imageableWidth ? 1 : 0;
            printed += op.text;
        }
    }
    EXPECT_EQ(tooWide, 0);
    // The size is compared first, so a lost or duplicated piece shows as a count before the full
    // comparison.
    EXPECT_EQ(printed.size(), summary.size());
    EXPECT_EQ(printed, summary);
}

TEST_F(TodoPrintableTest, ASummaryRunningOffThePageGoesOnOnTheNext) {
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QString("summary line %1").arg(i);
    // Forty summary lines, so the summary alone cannot fit on one 400-unit page; the item is
    // completed so each line is struck.
    item(lines.join('\n'), "the body", true);
    const TodoPrintable p = printable();
    const std::vector<PrintPage> pages = p.layoutPages(measurer, format);
    ASSERT_GE(pages.size(), 2u);
    const std::vector<PrintOp> first = only(pages[0], Role::Summary);
    const std::vector<PrintOp> second = only(pages[1], Role::Summary);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // The first page stops before the limit of two summary heights above the bottom.
    EXPECT_LT(first.back().at.y(), format.imageableHeight - 2 * height(p.summaryFont()));
    // The next page resumes with the line right after the last one printed, whose index equals the
    // first page's count.
    EXPECT_EQ(second.front().text, QString("summary line %1").arg(first.size()));
    // It resumes at the new header's end, computed with the summary font as the current one.
    EXPECT_EQ(second.front().at.y(), int(float(headerEnd(p, p.summaryFont()))));
    EXPECT_EQ(only(pages[1], Role::Header).size(), 1u);
    // Strikes follow their lines across the break: one per summary line on each page.
    EXPECT_EQ(only(pages[0], Role::Strike).size(), first.size());
    EXPECT_EQ(only(pages[1], Role::Strike).size(), second.size());
}

TEST_F(TodoPrintableTest, RightToLeftParagraphsAlignWithTheRightEdge) {
    const QString hebrew = QString::fromUtf8("שלום עולם");
    item("rtl", hebrew);
    const TodoPrintable p = printable();
    const PrintOp line = only(page(p, 0), Role::Body).at(0);
    EXPECT_EQ(line.text, hebrew);
    // A right-to-left paragraph ends at the right edge, within half a unit.
    EXPECT_NEAR(line.at.x() + measurer.advance(p.textFont(), hebrew), format.imageableWidth, 0.5);
}

// A line that a paragraph wraps to keeps the paragraph's reading order even when its first word
// is of the other direction: in either case the Hebrew word of the second line lies at its
// left end, painted there as if alone.
TEST_F(TodoPrintableTest, WrappedLinesKeepTheReadingOrderOfTheirParagraph) {
    const QString shalom = QString::fromUtf8("שלום");
    const QString olam = QString::fromUtf8("עולם");
    const QString rightToLeft = olam + " " + olam + " " + olam;
    struct Case {
        const char* name;
        Role role;
        QString first;  // the words of the first line
        QString second; // those of the second
    };
    for (const Case& c : {Case{"right-to-left body", Role::Body, rightToLeft, "abc " + shalom},
                          {"left-to-right body", Role::Body, "xyz xyz xyz", shalom + " abc"},
                          {"right-to-left summary", Role::Summary, rightToLeft, "abc " + shalom},
                          {"left-to-right summary", Role::Summary, "xyz xyz xyz", shalom + " abc"}}) {
        SCOPED_TRACE(c.name);
        items.clear();
        const QString paragraph = c.first + " " + c.second;
        // The body case gets the summary "s", and the summary case gets an empty body.
        item(c.role == Role::Summary ? paragraph : "s", c.role == Role::Body ? paragraph : "");
        const TodoPrintable p = printable();
        const QFont font = c.role == Role::Summary ? p.summaryFont() : p.textFont();
        // The page is just wide enough for the first words, so the next word must wrap onto a
        // second line.
        format.imageableWidth = measurer.advance(font, c.first) + 1;
        const std::vector<PrintOp> lines = only(page(p, 0), c.role);
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(lines[1].text, c.second);

        // On a device of the measurer's resolution, so the text is as wide as it was measured.
        const auto painted = [](const PrintOp& op) {
            // The image reaches 300 units right of the op and 20 below its baseline, enough to
            // hold the word.
            QImage image(int(op.at.x()) + 300, int(op.at.y()) + 20, QImage::Format_RGB32);
            image.setDotsPerMeterX(printtest::pointDevice()->dotsPerMeterX());
            image.setDotsPerMeterY(printtest::pointDevice()->dotsPerMeterY());
            image.fill(Qt::white);
            QPainter painter(&image);
            TodoPrintable::paint(painter, {op});
            return image;
        };
        // The reference paints only the Hebrew word, right-to-left, at the second line's position.
        PrintOp hebrew = lines[1];
        hebrew.text = shalom;
        hebrew.direction = Qt::RightToLeft;
        // The box runs from the line's start, across the Hebrew word's advance plus one, down to
        // 20 below the baseline.
        const QRect word(int(lines[1].at.x()), 0, int(measurer.advance(font, shalom)) + 1,
                         int(lines[1].at.y()) + 20);
        const QImage alone = painted(hebrew).copy(word);
        QImage blank = alone;
        blank.fill(Qt::white);
        // The reference must have ink, or comparing two blank images would prove nothing.
        ASSERT_NE(alone, blank);
        EXPECT_EQ(painted(lines[1]).copy(word), alone);
    }
}

TEST_F(TodoPrintableTest, PagesBreakWithAHeaderAndFooterOnEach) {
    for (int i = 0; i < 30; ++i)
        item(QString("item %1").arg(i), "line one\nline two\nline three", i % 7 == 3);
    const TodoPrintable p = printable();
    const std::vector<PrintPage> pages = p.layoutPages(measurer, format);
    ASSERT_GE(pages.size(), 3u);
    QStringList summaries;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(only(pages[k], Role::Header).size(), 1u);
        const std::vector<PrintOp> numbers = only(pages[k], Role::PageNumber);
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(numbers[0].text, QString("Page %1").arg(k + 1));
        ASSERT_EQ(only(pages[k], Role::Date).size(), 1u);
        EXPECT_EQ(only(pages[k], Role::Date)[0].text, "Dec 1, 2024 12:00 AM") << "the time the printout was made";
        for (const PrintOp& op : only(pages[k], Role::Summary))
            summaries << op.text;
        for (const PrintOp& op : pages[k]) {
            if (op.role == Role::Summary || op.role == Role::Body) {
                // No summary or body baseline comes within one and a half summary heights of the
                // bottom, which leaves room for the footer.
                EXPECT_LT(op.at.y(), format.imageableHeight - height(p.summaryFont()) * 1.5) << op.text.toStdString();
            }
        }
        // Asking for one page lays out the same document.
        EXPECT_EQ(page(p, int(k)).size(), pages[k].size());
    }
    QStringList expected;
    for (int i = 0; i < 30; ++i)
        expected << QString("item %1").arg(i);
    EXPECT_EQ(summaries, expected);
    // With nullptr the page is only checked for existence; one past the last page does not exist.
    EXPECT_EQ(p.print(measurer, format, int(pages.size()), nullptr), TodoPrintable::Result::NO_SUCH_PAGE);
}

TEST_F(TodoPrintableTest, TheLineThatFillsThePageStartsTheNextOne) {
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QString("line %1").arg(i);
    item("long", lines.join('\n'));
    const TodoPrintable p = printable();
    const std::vector<PrintPage> pages = p.layoutPages(measurer, format);
    ASSERT_GE(pages.size(), 2u);
    // The same limit as for summaries: two summary heights above the bottom, here 400 - 2h.
    const qreal limit = format.imageableHeight - 2 * height(p.summaryFont());
    const std::vector<PrintOp> first = only(pages[0], Role::Body);
    const std::vector<PrintOp> second = only(pages[1], Role::Body);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_LT(first.back().at.y(), limit);
    // The next line would have reached the limit: it is drawn at the new header's end, its
    // ascent not added again.
    EXPECT_EQ(second.front().text, QString("line %1").arg(first.size()));
    EXPECT_NEAR(second.front().at.y(), headerEnd(p, p.summaryFont()), 1e-3);
    // The continuation page repeats no summary: the body simply goes on below the header.
    EXPECT_EQ(only(pages[1], Role::Summary).size(), 0u);
}

TEST(TodoPrintablePages, RangesClampedCopiesRepeatedOrderReversed) {
    using Ranges = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        Ranges ranges;
        int copies;
        bool collate;
        bool reverse;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{"all", {}, 1, false, false, {0, 1, 2}},
                          {"page 2", {{2, 2}}, 1, false, false, {1}},
                          {"beyond the end", {{2, 9}}, 1, false, false, {1, 2}},
                          {"nothing there", {{5, 6}}, 1, false, false, {}},
                          {"two ranges", {{1, 1}, {3, 3}}, 1, false, false, {0, 2}},
                          {"collated copies", {}, 2, true, false, {0, 1, 2, 0, 1, 2}},
                          {"uncollated copies", {{2, 3}}, 2, false, false, {1, 1, 2, 2}},
                          {"last page first", {}, 1, false, true, {2, 1, 0}},
                          {"a range last page first", {{1, 2}}, 1, false, true, {1, 0}},
                          {"collated copies last page first", {}, 2, true, true, {2, 1, 0, 2, 1, 0}},
                          {"uncollated copies last page first", {{2, 3}}, 2, false, true, {2, 2, 1, 1}}}) {
        // Ranges are 1-based and inclusive, and indices come out 0-based. No ranges means all
        // pages, and pages past the count are dropped. Collated copies repeat the whole run,
        // uncollated copies repeat each page, and reversing applies within each run.
        EXPECT_EQ(TodoPrintable::pageOrder(3, c.ranges, c.copies, c.collate, c.reverse), c.expected) << c.name;
    }
}

TEST(TodoPrintablePages, FollowWhatThePrinterDialogSet) {
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_EQ(TodoPrintable::pageOrder(3, pdf), (std::vector<int>{0, 1, 2}));
    pdf.setPageOrder(QPrinter::LastPageFirst);
    pdf.setPrintRange(QPrinter::PageRange);
    pdf.setPageRanges(QPageRanges::fromString("2-3"));
    pdf.setCopyCount(2);
    pdf.setCollateCopies(true);
    // PDF output cannot make copies itself, so pageOrder repeats the pages. Pages 2-3 in reverse,
    // collated, twice give {2, 1, 2, 1}.
    ASSERT_FALSE(pdf.supportsMultipleCopies());
    EXPECT_EQ(TodoPrintable::pageOrder(3, pdf), (std::vector<int>{2, 1, 2, 1}));
}

namespace {
// A PDF writer whose newPage always reports failure, used to test how printOn handles a printer
// that refuses a page.
class RefusingWriter : public QPdfWriter {
public:
    explicit RefusingWriter(QIODevice* device) : QPdfWriter(device) {}
    bool newPage() override { return false; }
};
} // namespace

TEST_F(TodoPrintableTest, PrinterRefusalsAreFailures) {
    // Eighty items span several pages, so a new page is requested at least once.
    for (int i = 0; i < 80; ++i)
        item(QString("item %1").arg(i), "a\nb");
    QTemporaryDir dir;
    {
        QPrinter unwritable;
        unwritable.setOutputFormat(QPrinter::PdfFormat);
        unwritable.setOutputFileName(dir.filePath("missing/out.pdf"));
        // The output folder does not exist.
        EXPECT_THROW(printable().printTo(unwritable), PrintFailure);
    }
    {
        // A range wholly beyond the last page prints nothing, and says so.
        QPrinter beyond;
        beyond.setOutputFormat(QPrinter::PdfFormat);
        beyond.setOutputFileName(dir.filePath("beyond.pdf"));
        beyond.setPrintRange(QPrinter::PageRange);
        beyond.setPageRanges(QPageRanges::fromString("90-95"));
        try {
            printable().printTo(beyond);
            FAIL() << "pages that do not exist must fail";
        } catch (const PrintFailure& failure) {
            EXPECT_TRUE(failure.message()->contains("None of the chosen pages exists")) << failure.what();
        }
        // Nothing was printed, so no file may be left behind.
        EXPECT_FALSE(QFile::exists(dir.filePath("beyond.pdf")));
    }
    {
        QPrinter nowhere;
        nowhere.setOutputFormat(QPrinter::PdfFormat);
        nowhere.setOutputFileName(QString());
        // An empty output file name must fail too.
        EXPECT_THROW(printable().printTo(nowhere), PrintFailure);
    }
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    RefusingWriter refusing(&sink);
    QPrinter settings;
    try {
        // "the printer" is the name that appears in the failure message.
        printable().printOn(refusing, refusing.resolution(), settings, "the printer");
        FAIL() << "a refused page must fail";
    } catch (const PrintFailure& failure) {
        EXPECT_TRUE(failure.message()->contains("new page on the printer")) << failure.what();
    }
}

namespace {

QString noSpace() { return QString::fromLocal8Bit(std::strerror(ENOSPC)); }

// A disk that is full: the temporary file's bytes go to /dev/full.
class FullDisk : public FileOps {
public:
    // Writes through a copy of the TempFile whose descriptor points at /dev/full, so the base
    // write fails with ENOSPC. The descriptor is closed on both the failing and the normal path.
    void write(const TempFile& file, const QByteArray& bytes) override {
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        // ASSERT in a void function returns from it, leaving the test failed.
        ASSERT_GE(full, 0);
        TempFile onFull = file;
        onFull.fd = full;
        try {
            FileOps::write(onFull, bytes);
        } catch (...) {
            ::close(full);
            throw;
        }
        ::close(full);
    }
};

// Counts page objects by their exact text; the trailing newline keeps "/Type /Pages" from
// matching.
int pdfPages(const QByteArray& pdf) { return int(pdf.count("/Type /Page\n")); }

} // namespace

TEST_F(TodoPrintableTest, AFullDeviceIsReportedWithTheFileAndTheCause) {
    struct stat devFull;
    ASSERT_EQ(::stat("/dev/full", &devFull), 0);
    // Recorded so the test can later show that the device node was neither replaced nor changed by
    // the failed printout.
    ASSERT_TRUE(S_ISCHR(devFull.st_mode));
    QTemporaryDir dir;
    const QString link = dir.filePath("veskal.pdf");
    ASSERT_TRUE(QFile::link("/dev/full", link));
    // One item fits on a single page, while eighty spill over several pages.
    for (int count : {1, 80}) {
        SCOPED_TRACE(count);
        items.clear();
        for (int i = 0; i < count; ++i)
            item(QString("item %1").arg(i), "a\nb");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("written.pdf"));
        printable().printTo(printer);
        const int pages = pdfPages(testsupport::readFile(dir.filePath("written.pdf")));
        // Checks that the same printer setup really gives a multi-page PDF when there are several
        // items.
        EXPECT_EQ(pages > 1, count > 1) << pages << " page(s)";

        printer.setOutputFileName(link);
        try {
            printable().printTo(printer);
            FAIL() << "a full device must fail";
        } catch (const PrintFailure& failure) {
            // The message names the link's path, followed by the platform's ENOSPC text.
            EXPECT_EQ(*failure.message(), "Cannot write the printout to " + link + " (" + noSpace() + ")");
        }
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), "/dev/full") << "the link stays";
        struct stat after;
        ASSERT_EQ(::stat("/dev/full", &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        // The same device number, so /dev/full is still the same character device.
        EXPECT_EQ(after.st_rdev, devFull.st_rdev);
    }
    // Only the link and the good printout remain; no temporary file is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"veskal.pdf", "written.pdf"}));
}

TEST_F(TodoPrintableTest, TheFileIsReplacedOnlyByAWholePrintout) {
    for (int i = 0; i < 80; ++i)
        item(QString("item %1").arg(i), "a\nb");
    QTemporaryDir dir;
    const QString file = dir.filePath("kept.pdf");
    const QString link = dir.filePath("link.pdf");
    testsupport::writeFile(file, "the printout before");
    // The link is relative to its own folder, so it resolves to kept.pdf.
    ASSERT_TRUE(QFile::link("kept.pdf", link));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(link);

    FullDisk full;
    try {
        printable().printTo(printer, full);
        FAIL() << "a full disk must fail";
    } catch (const PrintFailure& failure) {
        // Here the message names the file the link resolves to.
        EXPECT_EQ(*failure.message(), "Cannot write the printout to " + file + " (" + noSpace() + ")");
    }
    // A failed write leaves the earlier content untouched.
    EXPECT_EQ(testsupport::readFile(file), "the printout before");
    const QStringList entries{"kept.pdf", "link.pdf"};
    const auto listed = [&dir] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    EXPECT_EQ(listed(), entries) << "no temporary file is left";

    // The default FileOps writes the same printout successfully.
    printable().printTo(printer);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), file) << "the link stays and the file it points to is replaced";
    const QByteArray pdf = testsupport::readFile(file);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The file holds a complete PDF, from its header through its end-of-file marker.
    EXPECT_TRUE(pdf.endsWith("%%EOF\n"));
    EXPECT_GT(pdfPages(pdf), 1);
    EXPECT_EQ(listed(), entries);
}
