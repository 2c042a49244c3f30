// Costs of import and export: the two formats alone on 10,000 items (bytes in, records out and
// back), and File > Import of a CSV file into the running program's shown list, against the
// number of records imported (the list already holds 1,000 items).
#include "actions/FileChooser.h"
#include "app/Prompts.h"
#include "app/UI.h"
#include "common/BenchHost.h"
#include "common/BenchMain.h"
#include "common/ScratchHome.h"
#include "impexp/ICalendarImpExp.h"
#include "impexp/OutlookCsvImpExp.h"
#include "impexp/RecordSink.h"
#include "jcalvex/DateTimeChooser.h"
#include "model/Constants.h"
#include "model/ModelStore.h"
#include "model/Options.h"
#include "model/ThreadGroup.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"
#include "model/UserAppPreferences.h"
#include "utils/DesktopLauncher.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The host's clock, so the records built here and the formats' write and read calls all use the
// same "now".
constexpr qint64 NOW = BenchHost::NOW;

// Adds up the summary and text lengths of each record the reader hands over; the total goes
// through DoNotOptimize, so every record's strings are used and the read can't be optimised away.
class CountingSink : public RecordSink {
public:
    void add(const TodoRecord& record) override { chars += record.summary.size() + record.text.size(); }
    qsizetype chars = 0;
};

// What a real list holds: a summary, a few lines of notes with characters to escape, one in
// three with an alarm (a month or more after now; two-digit CSV years reach 20 years ahead),
// one in four completed.
std::vector<TodoRecord> records(int count, qint64 now = NOW) {
    // 30 days in milliseconds (30 × 24 × 3,600,000 = 2,592,000,000), added to now, so no alarm
    // built here is due at now.
    const qint64 future = now + 30LL * 24 * 3'600'000;
    std::vector<TodoRecord> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        QString text = QStringLiteral("Item %1: ask about the \"quarterly\" figures, the draft; and Zoë's list.\n").arg(i);
        // Pads with whole lines until the text reaches 300 characters, so every text is at least
        // that long and ends with a newline.
        while (text.size() < 300)
            text += QStringLiteral("\tAnother line of notes for this to-do, with a few more words.\n");
        // Item 0 gets an alarm at future and is completed; item 1 has neither; item 3 gets future
        // + 180,000 ms; item 4 is completed. The last field runs from 1 upward.
        out.push_back({QStringLiteral("To-do number %1 – call the garage").arg(i), text,
                       i % 3 ? 0 : future + qint64(i) * 60'000, i % 4 == 0, quint64(i + 1)});
    }
    return out;
}

template <class Format>
void exportBench(benchmark::State& state) {
    BenchHost host;
    Format format(host);
    const auto list = records(int(state.range(0)));
    qsizetype bytes = 0;
    // Writes the same list in each iteration; only the last size is kept, for the bytes counter.
    for (auto _ : state)
        bytes = format.write(list, NOW).size();
    state.counters["bytes"] = double(bytes);
}

template <class Format>
void importBench(benchmark::State& state) {
    BenchHost host;
    Format format(host);
    // The input is made once, before timing, by the same format, so the loop times only read().
    const QByteArray bytes = format.write(records(int(state.range(0))), NOW);
    for (auto _ : state) {
        CountingSink sink;
        // read() must report as many records as were written (10,000 here); any other count skips
        // the run. A fresh sink each iteration keeps the character count from growing.
        if (format.read(bytes, sink, NOW) != state.range(0))
            state.SkipWithError("records lost");
        benchmark::DoNotOptimize(sink.chars);
    }
}

void BM_CsvExport(benchmark::State& state) { exportBench<OutlookCsvImpExp>(state); }
void BM_CsvImport(benchmark::State& state) { importBench<OutlookCsvImpExp>(state); }
void BM_IcsExport(benchmark::State& state) { exportBench<ICalendarImpExp>(state); }
void BM_IcsImport(benchmark::State& state) { importBench<ICalendarImpExp>(state); }

// The running program, as scripts/run starts it but with boxes that answer at once.
class SilentPrompts : public Prompts {
public:
    // Keeps the last message's text; the benchmark takes a non-empty one as the sign that the
    // import reported back.
    void message(QWidget*, const QString&, const QString& text, Kind) override { last = text; }
    bool confirm(QWidget*, const QString&, const QString&) override { return true; }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString last;
};

class OneFileChooser : public FileChooser {
public:
    // Answers every request with the prepared path, so File > Import opens the CSV file with no
    // dialog.
    std::optional<Choice> choose(QWidget*, const Request&) override { return Choice{path, 0}; }
    QString path;
};

class NoLauncher : public DesktopLauncher {
public:
    void open(const QString&) override {}
    void browse(const QUrl&) override {}
};

void BM_ImportIntoShownList(benchmark::State& state) {
    const int listed = 1000;
    const int imported = int(state.range(0));
    // The wall clock, not NOW: the alarms are placed at least 30 days after the real time, so none
    // may fire during the run (checked below).
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString dir = UserAppPreferences::getDirectory(Constants::PERSISTANCE_APPLICATION_ID);
    // Creates the per-user directory if it is missing, before the data and options files are
    // written into it.
    QDir().mkpath(dir);
    std::vector<TodoItem::Fields> stored;
    for (const TodoRecord& r : records(listed, now))
        stored.push_back({r.summary, r.text, r.alarm, r.completed, now});
    QFile data(dir + QStringLiteral("/veskal-data.xml"));
    data.open(QIODevice::WriteOnly | QIODevice::Truncate);
    data.write(ModelStore::toXml(stored));
    data.close();
    QFile options(dir + QStringLiteral("/veskal-options.xml"));
    options.open(QIODevice::WriteOnly | QIODevice::Truncate);
    options.write("<Options><__windowVisible>1</__windowVisible></Options>");
    options.close();
    BenchHost csvHost;
    const QString file = QDir(dir).filePath(QStringLiteral("import.csv"));
    QFile csv(file);
    csv.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The CSV file is written once; every iteration imports this same file.
    csv.write(OutlookCsvImpExp(csvHost).write(records(imported, now), now));
    csv.close();

    SilentPrompts prompts;
    OneFileChooser chooser;
    chooser.path = file;
    NoLauncher launcher;
    UI::Services s;
    s.prompts = &prompts;
    s.bootPauseDelay = std::chrono::hours(1); // no autosave while measuring
    s.exit = [](int) {};
    s.registerHook = [](std::function<void()>) {};
    // Threads still run through ThreadGroup, the only service here that does real work.
    s.startThread = [](const std::shared_ptr<StoppableRunnable>& r) { ThreadGroup::start(r); };
    s.trayAvailable = [] { return false; };
    s.trayNotifier = [](const QString&, const QString&) {};
    s.launcher = &launcher;
    s.picker = &JCalvexChooser::instance();
    s.fileChooser = &chooser;
    Options::resetForTests();
    TodoModel::resetForTests();
    {
        // The block ends the UI's life before SetComplexityN; shuttingDown() is called before the
        // destructor.
        UI ui(s);
        ui.init();
        QApplication::processEvents();
        QAction* import = nullptr;
        // Takes the first menu's actions; if several are titled "&Import...", the last one wins.
        for (QAction* a : ui.menuBar()->actions()[0]->menu()->actions())
            if (a->text() == QStringLiteral("&Import..."))
                import = a;
        TodoModel* model = ui.getModel();
        for (auto _ : state) {
            import->trigger();
            QApplication::processEvents(); // the list lays out and paints what was added
            state.PauseTiming();
            // The list must hold exactly listed + imported items, e.g. 1,000 + 250 = 1,250, and
            // the import must have shown a message.
            const bool added = model->getSize() == listed + imported && !prompts.last.isEmpty();
            const int fired = model->getStats().getTotalTriggeredAlarms();
            // Deletes from the end until 1,000 items are left, so every iteration imports into the
            // same list. The deletions and the events they post run untimed.
            while (model->getSize() > listed)
                model->deleteItem(model->getItem(model->getSize() - 1));
            QApplication::processEvents();
            if (!added || fired != 0) {
                state.SkipWithError(!added ? "import failed" : "imported alarms fired");
                break;
            }
            state.ResumeTiming();
        }
        ui.shuttingDown();
    }
    // The fit set by Complexity() uses the number of records imported, 250 to 4,000, not the
    // list's size.
    state.SetComplexityN(imported);
}

} // namespace

BENCHMARK(BM_CsvExport)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvImport)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcsExport)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcsImport)->Arg(10000)->Unit(benchmark::kMillisecond);
// Three iterations per size, since each one imports and then deletes up to 4,000 items.
BENCHMARK(BM_ImportIntoShownList)
    ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity();

int main(int argc, char** argv) {
    // In a home of its own, dates in one locale.
    const ScratchHome home;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Closing a window must not end the application while benchmarks are still running.
    QApplication::setQuitOnLastWindowClosed(false);
    return runGuiBenchmarks(argc, argv);
}
