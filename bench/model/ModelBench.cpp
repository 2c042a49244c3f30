// Costs of the to-do list against its size: saving (the document built and safely written),
// loading (parsed and every item restored), the status bar counts, and the memory an item's
// data take beyond its text.
#include "common/BenchHost.h"
#include "common/BenchMain.h"
#include "common/ScratchHome.h"
#include "model/ModelStore.h"
#include "model/Options.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"
#include "model/UserAppPreferences.h"
#include "model/Constants.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

// A body text of a few hundred characters, with line breaks, a tab and characters to escape.
QString bodyText(int n) {
    QString text = QStringLiteral("Item %1: remember to ask about the \"quarterly\" figures & the <draft> report.\n").arg(n);
    while (text.size() < 300)
        text += QStringLiteral("\tAnother line of notes for this to-do, with Tom's list and a few more words.\n");
    return text;
}

std::vector<TodoItem::Fields> storedItems(int count) {
    std::vector<TodoItem::Fields> items;
    items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        items.push_back({QStringLiteral("To-do number %1").arg(i), bodyText(i), i % 3 ? 0 : 4'102'444'800'000 + i,
                         i % 4 == 0, 1'733'011'200'000 + i});
    return items;
}

QString dataFile() {
    return UserAppPreferences::getDirectory(Constants::PERSISTANCE_APPLICATION_ID) + QStringLiteral("/veskal-data.xml");
}

void writeDataFile(int count) {
    QFile file(dataFile());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(ModelStore::toXml(storedItems(count)));
}

void BM_Save(benchmark::State& state) {
    const int count = int(state.range(0));
    writeDataFile(count);
    BenchHost host;
    TodoModel model(host);
    for (auto _ : state)
        model.save();
    state.SetComplexityN(count);
    state.counters["bytes"] = double(QFile(dataFile()).size());
}

// The document alone, without touching the disk.
void BM_SaveDocument(benchmark::State& state) {
    const int count = int(state.range(0));
    writeDataFile(count);
    BenchHost host;
    TodoModel model(host);
    std::vector<std::shared_ptr<TodoItem>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(model.getItem(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(ModelStore(items).toXml());
    state.SetComplexityN(count);
}

void BM_Load(benchmark::State& state) {
    const int count = int(state.range(0));
    writeDataFile(count);
    BenchHost host;
    for (auto _ : state) {
        TodoModel model(host);
        benchmark::DoNotOptimize(model.getSize());
    }
    state.SetComplexityN(count);
}

void BM_GetStats(benchmark::State& state) {
    const int count = int(state.range(0));
    writeDataFile(count);
    BenchHost host;
    TodoModel model(host);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.getStats());
    state.SetComplexityN(count);
}

// Heap bytes per loaded item with no summary and no text: the item's data and its share of
// the list, nothing else.
void BM_ItemMemory(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<TodoItem::Fields> items(std::size_t(count), TodoItem::Fields{std::nullopt, std::nullopt, 0, false, 1});
    const QByteArray document = ModelStore::toXml(items);
    QFile file(dataFile());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(document);
    file.close();
    BenchHost host;
    double perItem = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto model = std::make_unique<TodoModel>(host);
        const std::size_t after = mallinfo2().uordblks;
        perItem = double(after - before) / count;
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_item"] = perItem;
}

// A settings file whose root tag holds a huge number of attributes (1.6 MB for 160,000): it
// must be refused in time linear in its size, not in minutes.
void BM_RejectManyAttributes(benchmark::State& state) {
    const int count = int(state.range(0));
    QByteArray document = "<Options";
    for (int i = 0; i < count; ++i)
        document += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i % 10) + "\"";
    document += "/>";
    for (auto _ : state) {
        try {
            OptionsData::fromXml(document, QSize(1024, 768));
            state.SkipWithError("accepted");
        } catch (const std::exception&) {
        }
    }
    state.SetComplexityN(count);
    state.counters["bytes"] = double(document.size());
}

} // namespace

BENCHMARK(BM_RejectManyAttributes)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Save)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SaveDocument)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_GetStats)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemMemory)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // A home of its own, so the per-user directory and the data files are scratch.
    const ScratchHome home;
    return runBenchmarks(argc, argv);
}
