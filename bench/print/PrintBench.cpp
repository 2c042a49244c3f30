// Costs of printing against the number of items (each with a 10-line body): laying the whole
// printout out into pages on a 1200 dpi printer, and printing it all to a PDF file.
#include "common/BenchHost.h"
#include "common/BenchMain.h"
#include "model/Options.h"
#include "model/TodoItem.h"
#include "print/TextMeasurer.h"
#include "print/TodoPrintable.h"
#include "utils/core/Nls.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The host's clock, passed to the printable as its "now".
constexpr qint64 NOW = BenchHost::NOW;

struct Fixture {
    explicit Fixture(int count) {
        for (int i = 0; i < count; ++i) {
            // Every body differs, as real ones do: nothing can be measured once for all.
            QStringList lines;
            for (int line = 0; line < 10; ++line)
                lines << QStringLiteral("Line %1 of the notes for to-do %2, with a few more words.").arg(line).arg(i);
            // No alarm (0), and every fourth item is completed.
            items.push_back(
                TodoItem::create(host, QStringLiteral("To-do number %1").arg(i), lines.join(u'\n'), 0, i % 4 == 0));
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The PDF goes into the fixture's temporary directory, so each print overwrites one
        // scratch file.
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    }
    PageFormat format() {
        // The printable area in device pixels. The last value is pixels per point: 1200 / 72 ≈
        // 16.67.
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
        return PageFormat{0, 0, qreal(area.width()), qreal(area.height()), printer.resolution() / 72.0};
    }

    BenchHost host;
    Nls nls = Nls::load(QStringLiteral("veskal"));
    QList<std::shared_ptr<TodoItem>> items;
    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
};

void BM_LayoutPages(benchmark::State& state) {
    Fixture f(int(state.range(0)));
    const TodoPrintable printable(f.items, f.host.options(), f.nls, NOW);
    // Text is measured against the printer itself, at its resolution.
    const QtTextMeasurer measurer(&f.printer);
    const PageFormat format = f.format();
    std::size_t pages = 0;
    for (auto _ : state) {
        // Only the page layout is timed; the page count of the last run becomes the pages counter.
        pages = printable.layoutPages(measurer, format).size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
    state.SetComplexityN(state.range(0));
}

void BM_PrintToPdf(benchmark::State& state) {
    Fixture f(int(state.range(0)));
    const TodoPrintable printable(f.items, f.host.options(), f.nls, NOW);
    // Each iteration renders the whole printout to the same PDF file.
    for (auto _ : state)
        printable.printTo(f.printer);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_LayoutPages)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
// Two sizes only, since each iteration writes a complete PDF.
BENCHMARK(BM_PrintToPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char** argv) { return runGuiBenchmarks(argc, argv); }
