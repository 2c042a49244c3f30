/*
 * Turns a snapshot of to-do items into drawing operations per page and replays them on a printer
 * or a PDF. A private Pass walks the whole document from page 1. It advances a PrintMetrics offset
 * by ascents, descents and gaps, breaks pages when the offset nears the bottom, and records
 * operations only for the pages its metrics say to draw. layoutPages and print run one pass each,
 * and pageOrder turns the printer's ranges, copies, collation and page order into page indexes.
 * printOn lays out with a QtTextMeasurer on the device and paints the chosen pages; printTo routes
 * PDF output through memory before writing the file.
 */
#include "TodoPrintable.h"

#include "PrintFailure.h"
#include "PrintMetrics.h"
#include "TextMeasurer.h"
#include "model/LightweightFont.h"
#include "model/Options.h"
#include "model/OutputFile.h"
#include "model/TodoItem.h"
#include "model/widgets/AlarmTimeFormat.h"
#include "utils/core/Failure.h"
#include "utils/core/Nls.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace {

// Longer summaries are broken into lines without measuring them whole first: Qt adds a line's
// advances up in 32-bit fixed point, which wraps round for tens of thousands of letters at
// printer resolution and then tells that the summary fits.
constexpr qsizetype MEASURED_SUMMARY = 500;

// The user's font when one is set, otherwise a sans serif font of the given style and size.
QFont fontSetting(const std::optional<LightweightFont>& setting, int style, int size) {
    return setting ? setting->getFont() : LightweightFont::makeFont(QStringLiteral("sansserif"), style, size);
}

// What is drawn of a line: its trailing blanks would only push a right-aligned line out.
QString withoutTrailingBlanks(const QString& text) {
    // Counts back over trailing white space; for "ab  " end goes from 4 to 2 and "ab" is kept, and
    // an all-blank text becomes empty.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

Qt::LayoutDirection directionOf(const LaidLine& line) { return line.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight; }

} // namespace

// One run through the document.
class TodoPrintable::Pass {
public:
    // The metrics are taken by value, so each pass starts on page 1 at offset 0 whatever earlier
    // passes did.
    Pass(const TodoPrintable& printable, const TextMeasurer& measurer, const PageFormat& format, PrintMetrics metrics)
        : _p(printable), _m(measurer), _f(format), _metrics(metrics) {}

    // Lays everything out; the operations of the drawn pages go to pages[page number - 1].
    void run(std::vector<PrintPage>& pages) {
        // Kept for add, which puts each operation on the page it belongs to.
        _pages = &pages;
        // The body font is set first, so lineHeight and the first header's gap are measured with
        // it.
        setFont(_p._textFont);
        // Fixed for the whole pass: the half-line and full-line gaps below stay body-font gaps
        // even while the summary font is current.
        const float lineHeight = float(_fontHeights.height());
        processHeader();
        for (const Entry& item : _p._itemsToPrint) {
            // Before a summary, a page that is nearly full is closed, so the summary starts the
            // next page under its header.
            checkPage();
            // From here on currentHeight is the summary font's, which checkPage, the footer and
            // the strike line use.
            setFont(_p._summaryFont);
            const std::vector<LaidLine> summary = summaryLines(item.summary);
            for (std::size_t i = 0; i < summary.size(); ++i) {
                if (i > 0) {
                    // The first line sits where the offset is; the others follow as body lines do.
                    _metrics.incVerticalOffset(float(summary[i - 1].descent + summary[i - 1].leading));
                    // The next line's ascent is added before the page check, so a line that would
                    // end up too low moves to the next page.
                    _metrics.incVerticalOffset(float(summary[i].ascent));
                    checkPage();
                }
                // Pages that are not drawn are still laid out, which keeps page numbers and breaks
                // the same in every pass.
                if (_metrics.outputPage())
                    drawStrikeText(summary[i], 0, int(_metrics.getVerticalOffset()), item.completed);
            }
            // Half a body line separates the summary from the body text.
            _metrics.incVerticalOffset(lineHeight * 0.5f);
            // Empty parts are skipped, so blank lines in the body add no extra space.
            for (const QString& paragraph : item.text.split(u'\n', Qt::SkipEmptyParts)) {
                // Body text is always wrapped with the body font to the full printable width,
                // whatever font setFont last chose.
                for (const LaidLine& line : _m.breakLines(paragraph, _p._textFont, _f.imageableWidth)) {
                    _metrics.incVerticalOffset(float(line.ascent));
                    // A right-to-left line is aligned to the right edge: with a width of 500 and
                    // an advance of 120 it starts at x 380.
                    const qreal x = line.rightToLeft ? _f.imageableWidth - line.advance : 0;
                    // The check comes after the ascent is added, so it tests where this line's
                    // baseline would fall.
                    checkPage();
                    if (_metrics.outputPage()) {
                        PrintOp op{PrintOp::Role::Body, withoutTrailingBlanks(line.text), _p._textFont,
                                   QPointF(x, _metrics.getVerticalOffset())};
                        op.direction = directionOf(line);
                        add(std::move(op));
                    }
                    // Descent and leading bring the offset down to the bottom of this line, ready
                    // for the next line's ascent.
                    _metrics.incVerticalOffset(float(line.descent + line.leading));
                }
                // Half a body line follows each paragraph.
                _metrics.incVerticalOffset(lineHeight * 0.5f);
            }
            // A full body line separates one item from the next.
            _metrics.incVerticalOffset(lineHeight);
        }
        // Closes the last page, which no page check does.
        processFooter();
    }

    // PrintMetrics counts pages from 1 and the last page is never left, so the current page number
    // is the page count.
    int pageCount() const { return _metrics.getCurrentPage(); }

private:
    // The summary's lines: itself when it fits on one line, else broken at its line breaks
    // and to the printable width like body text.
    std::vector<LaidLine> summaryLines(const QString& summary) const {
        // A summary with a line break never takes the shortcut, because it must be split at its
        // breaks.
        const bool oneLine = !summary.contains(u'\n');
        // Its zero heights are never read: run reads the heights of a summary line only from the
        // second line on.
        const LaidLine whole{summary, 0, 0, 0, 0, summary.isRightToLeft()};
        // The length test comes first, so a summary over MEASURED_SUMMARY letters is never
        // measured whole.
        if (oneLine && summary.size() <= MEASURED_SUMMARY && _m.advance(_p._summaryFont, summary) <= _f.imageableWidth)
            return {whole}; // the common case, without a text layout
        // Empty parts are skipped, so a summary made only of line breaks yields no lines and draws
        // nothing.
        const QStringList paragraphs = summary.split(u'\n', Qt::SkipEmptyParts);
        std::vector<LaidLine> lines;
        for (const QString& paragraph : paragraphs) {
            for (LaidLine& line : _m.breakLines(paragraph, _p._summaryFont, _f.imageableWidth)) {
                // Trimmed here because this text is both drawn and measured for the strike line.
                line.text = withoutTrailingBlanks(line.text);
                lines.push_back(std::move(line));
            }
        }
        // A single-line summary that still fits one line, or an empty summary that yields no
        // lines, comes back whole, so it keeps its one summary row.
        if (lines.size() <= 1 && oneLine)
            return {whole};
        return lines;
    }

    // Measuring again is skipped while the same font stays set.
    void setFont(const QFont& font) {
        if (_font == font && _fontMeasured)
            return;
        _font = font;
        _fontHeights = _m.heights(font);
        _fontMeasured = true;
    }
    // Height of the font set last (the body font until the first summary, then the summary font).
    qreal currentHeight() const { return _fontHeights.height(); }

    // The vector grows to the current page; in a single-page pass, pages before the requested one
    // stay empty.
    void add(PrintOp op) {
        const auto page = std::size_t(_metrics.getCurrentPage() - 1);
        if (_pages->size() <= page)
            _pages->resize(page + 1);
        (*_pages)[page].push_back(std::move(op));
    }

    // A page ends once the offset leaves less than two heights of the current font above the
    // bottom: with a height of 1000 and a font height of 50, at an offset of 900 or more.
    void checkPage() {
        if (_metrics.getVerticalOffset() >= _f.imageableHeight - 2 * currentHeight()) {
            // The footer is added before newPage, so it carries the number of the page it closes.
            processFooter();
            _metrics.newPage();
            processHeader();
        }
    }

    void processHeader() {
        // The localized title, followed by " - " and the print title when one is set and not
        // empty.
        QString title = _p._nls.get(QStringLiteral("printout-title"));
        if (_p._printTitle && !_p._printTitle->isEmpty())
            title += QStringLiteral(" - ") + *_p._printTitle;
        const LaidLine line = _m.layoutLine(title, _p._headerFont);
        _metrics.incVerticalOffset(float(line.ascent));
        if (_metrics.outputPage()) {
            // Centring subtracts half the title's advance from half the width: for a width of 600
            // and an advance of 200, x is 200.
            const qreal x =
                _p._options.getCenterPrintTitle() ? _f.imageableWidth / 2 - line.advance / 2 : 0;
            add({PrintOp::Role::Header, title, _p._headerFont, QPointF(x, _metrics.getVerticalOffset())});
        }
        _metrics.incVerticalOffset(float(line.descent + line.leading));
        // The gap under the title is two heights of the current font: the body font until the
        // first summary sets its font, the summary font after that.
        _metrics.incVerticalOffset(float(2 * currentHeight()));
    }

    void processFooter() {
        // The footer baseline sits a tenth of the current font's height above the bottom: 995 for
        // a height of 1000 and a font height of 50.
        const qreal baseline = _f.imageableHeight - 0.1 * currentHeight();
        const QString page = _p._nls.format(QStringLiteral("printout-page"), {_metrics.getCurrentPage()});
        if (_metrics.outputPage())
            add({PrintOp::Role::PageNumber, page, _p._footerFont, QPointF(0, baseline)});
        // The date is laid out at every footer only to learn its advance for right alignment.
        const QString date = AlarmTimeFormat::format(_p._printDate);
        const LaidLine dateLine = _m.layoutLine(date, _p._footerFont);
        if (_metrics.outputPage())
            add({PrintOp::Role::Date, date, _p._footerFont,
                  QPointF(_f.imageableWidth - 1.1 * dateLine.advance, baseline)});
    }

    // The summary at (x, y); a completed one gets a line a little below the middle of the
    // text's full height (ascent, descent and leading).
    void drawStrikeText(const LaidLine& line, int x, int y, bool strike) {
        const QString& text = line.text;
        PrintOp op{PrintOp::Role::Summary, text, _font, QPointF(x, y)};
        op.direction = directionOf(line);
        add(std::move(op));
        if (!strike)
            return;
        const FontHeights& h = _fontHeights;
        // The line's offset from the baseline: with an ascent of 40, a descent of 10 and no
        // leading, t = -40 + 27.5, cut to -12, so the line is 12 units above the baseline.
        const int t = int(-h.ascent + h.height() * 0.55);
        // Measured with the summary font on the trimmed text, so the line ends where the visible
        // text ends.
        const int w = int(_m.advance(_font, text));
        // lineWidth of unitsPerPoint makes the strike line one point thick on any resolution.
        add({PrintOp::Role::Strike, QString(), _font, QPointF(x, y + t), QPointF(x + w, y + t), _f.unitsPerPoint});
    }

    const TodoPrintable& _p;
    const TextMeasurer& _m;
    const PageFormat& _f;
    PrintMetrics _metrics;
    QFont _font;
    FontHeights _fontHeights;
    // Makes the first setFont measure even when the requested font equals the default-constructed
    // _font.
    bool _fontMeasured = false;
    std::vector<PrintPage>* _pages = nullptr;
};

// The footer font is the one font the settings cannot change.
TodoPrintable::TodoPrintable(const QList<std::shared_ptr<TodoItem>>& items, const Options& options, const Nls& nls,
                             qint64 printDate)
    : _printTitle(options.getPrintTitle()),
      _headerFont(fontSetting(options.getPrintHeaderFont(), LightweightFont::PLAIN, 8)),
      _summaryFont(fontSetting(options.getPrintSummaryFont(), LightweightFont::BOLD, 14)),
      _textFont(fontSetting(options.getPrintTextFont(), LightweightFont::PLAIN, 10)),
      _footerFont(LightweightFont::makeFont(QStringLiteral("sansserif"), LightweightFont::PLAIN, 8)),
      _printDate(printDate), _options(options), _nls(nls) {
    _itemsToPrint.reserve(items.size());
    for (const std::shared_ptr<TodoItem>& item : items) {
        // The items' stored fields are copied now, so later edits to the items do not change this
        // printout; an absent summary or text prints as empty.
        const TodoItem::Fields fields = item->storedFields();
        _itemsToPrint.push_back({fields.summary.value_or(QString()), fields.text.value_or(QString()), fields.completed});
    }
}

TodoPrintable::Result TodoPrintable::print(const TextMeasurer& measurer, const PageFormat& format, int pageIndex,
                                           PrintPage* page) const {
    // The pass lays out every page; only the requested page gets operations.
    std::vector<PrintPage> pages;
    Pass pass(*this, measurer, format, PrintMetrics(pageIndex));
    pass.run(pages);
    // A page exists when its index lies below the page count of the full pass; a negative index
    // never does.
    const bool exists = pageIndex >= 0 && pageIndex < pass.pageCount();
    if (page)
        *page = exists && std::size_t(pageIndex) < pages.size() ? pages[std::size_t(pageIndex)] : PrintPage{};
    return exists ? Result::PAGE_EXISTS : Result::NO_SUCH_PAGE;
}

std::vector<PrintPage> TodoPrintable::layoutPages(const TextMeasurer& measurer, const PageFormat& format) const {
    std::vector<PrintPage> pages;
    Pass pass(*this, measurer, format, PrintMetrics::everyPage());
    pass.run(pages);
    // Sized to the page count, so every index that pageOrder returns reaches an entry.
    pages.resize(std::size_t(pass.pageCount()));
    return pages;
}

std::vector<int> TodoPrintable::pageOrder(int pageCount, const std::vector<std::pair<int, int>>& ranges, int copies,
                                          bool collate, bool reverse) {
    std::vector<int> chosen;
    // Without ranges every page is printed once, in order.
    if (ranges.empty()) {
        for (int i = 0; i < pageCount; ++i)
            chosen.push_back(i);
    } else {
        for (const auto& [from, to] : ranges) {
            // Each range is clipped to pages 1 through pageCount: with 3 pages, the range 2 to 5
            // gives the indexes 1 and 2, and a range wholly past the end gives none.
            for (int number = std::max(from, 1); number <= std::min(to, pageCount); ++number)
                chosen.push_back(number - 1);
        }
    }
    // The pages are reversed before they are repeated, so every copy runs last page first.
    if (reverse)
        std::reverse(chosen.begin(), chosen.end());
    std::vector<int> order;
    // A copy count below 1 still prints one copy.
    copies = std::max(copies, 1);
    // For the pages 0 and 1 in two copies, collated order is 0, 1, 0, 1 and uncollated order is 0,
    // 0, 1, 1.
    if (collate) {
        for (int c = 0; c < copies; ++c)
            order.insert(order.end(), chosen.begin(), chosen.end());
    } else {
        for (int index : chosen)
            order.insert(order.end(), std::size_t(copies), index);
    }
    return order;
}

std::vector<int> TodoPrintable::pageOrder(int pageCount, const QPrinter& printer) {
    std::vector<std::pair<int, int>> ranges;
    // Ranges are read only when the user chose a page range; any other choice prints every page.
    if (printer.printRange() == QPrinter::PageRange) {
        for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
            ranges.emplace_back(range.from, range.to);
    }
    // A printer that makes copies itself is asked to; for the others (PDF) the pages repeat.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    // LastPageFirst asks for the reversed order.
    return pageOrder(pageCount, ranges, copies, printer.collateCopies(),
                     printer.pageOrder() == QPrinter::LastPageFirst);
}

void TodoPrintable::paint(QPainter& painter, const PrintPage& page) {
    // Saving and restoring the painter keeps the pen, font and direction set here from reaching
    // the caller.
    painter.save();
    painter.setPen(Qt::black);
    for (const PrintOp& op : page) {
        if (op.role == PrintOp::Role::Strike) {
            // A flat cap makes the line end exactly at its end points, without overhang.
            painter.setPen(QPen(Qt::black, op.lineWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(op.at, op.to);
            // The pen goes back to plain black for the text that follows.
            painter.setPen(Qt::black);
        } else {
            painter.setFont(op.font);
            // The painter orders a line's runs of either direction by its layout direction.
            painter.setLayoutDirection(op.direction);
            painter.drawText(op.at, op.text);
        }
    }
    painter.restore();
}

void TodoPrintable::printTo(QPrinter& printer, FileOps& files) const {
    // A real printer is painted on directly, and failures name it by the printer's name.
    if (printer.outputFormat() != QPrinter::PdfFormat) {
        printOn(printer, printer.resolution(), printer, printer.printerName());
        return;
    }
    const QString file = printer.outputFileName();
    if (file.isEmpty())
        throw PrintFailure(QStringLiteral("Cannot start printing: no output file was chosen"));
    // The PDF engine drops write errors, so it writes into memory, where none can occur, and
    // the file is written afterwards with every error seen.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        // Nothing was painted, so no file is written.
        if (!printOn(writer, writer.resolution(), printer, file))
            return;
    }
    try {
        // The output file is written with private permissions.
        OutputFile::write(file, pdf.data(), files, OutputFile::Permissions::PRIVATE);
    } catch (const IoFailure& failure) {
        // The message of the I/O failure (path and reason) is used when it has one, otherwise the
        // file name.
        throw PrintFailure(QStringLiteral("Cannot write the printout to ") + failure.message().value_or(file));
    }
}

bool TodoPrintable::printOn(QPagedPaintDevice& device, int resolution, const QPrinter& settings,
                            const QString& target) const {
    // Measuring on the target device makes the layout match the output resolution.
    const QtTextMeasurer measurer(&device);
    // Without full-page mode the painter's origin already is the printable area's corner.
    const QRect area = device.pageLayout().paintRectPixels(resolution);
    // There are 72 points to an inch, so at 600 dpi one point is about 8.33 device units.
    const PageFormat format{0, 0, qreal(area.width()), qreal(area.height()), resolution / 72.0};
    const std::vector<PrintPage> pages = layoutPages(measurer, format);

    const std::vector<int> order = pageOrder(int(pages.size()), settings);
    if (order.empty()) {
        // Pages beyond the end were asked for: printing nothing is no success.
        if (!pages.empty())
            throw PrintFailure(QStringLiteral("None of the chosen pages exists: the printout has %1 page(s)")
                                   .arg(pages.size()));
        return false;
    }

    QPainter painter;
    // The painter is begun only after the order is known not to be empty.
    if (!painter.begin(&device))
        throw PrintFailure(QStringLiteral("Cannot start printing to ") + target);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The painter's begin already opened the first page, so a new page is asked for only
        // between pages.
        if (i > 0 && !device.newPage()) {
            // The painter is ended before throwing, so the device does not stay open.
            painter.end();
            throw PrintFailure(QStringLiteral("Cannot begin a new page on ") + target);
        }
        paint(painter, pages[std::size_t(order[i])]);
    }
    if (!painter.end())
        throw PrintFailure(QStringLiteral("Cannot finish printing to ") + target);
    return true;
}
