// Costs of the to-do items' widgets in a folding list of the program's size, as the main window
// holds them: the items' start-up share (title set-up, then the list's components made, laid
// out, shown and painted), what one firing costs the GUI thread (the body filled in, the
// unfolding, the scroll into view), the memory of an opened body, and the frames of a fold as
// the user sees them.
//
// The fold frames are only meaningful on a real display:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" bench_widgets
// (bench/widgets.sh does that). Without one the benchmarks run offscreen.
#include "actions/CommandHost.h"
#include "common/BenchMain.h"
#include "app/QtPrompts.h"
#include "jcalvex/DateTimeChooser.h"
#include "jtrellin/JTrellin.h"
#include "jtrellin/helpers/TrellinItemComponent.h"
#include "model/ModelHost.h"
#include "model/Options.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"
#include "model/widgets/TodoItemWidgets.h"
#include "utils/DesktopLauncher.h"
#include "utils/core/Nls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <time.h>
#include <unistd.h>

namespace {

constexpr qint64 T0 = 1'733'011'200'000; // 2024-12-01 00:00 UTC
constexpr qint64 MINUTE = 60'000;

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Resident memory of the process in KB.
double residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Runs the event loop, sleeping while nothing happens (a busy wait would count as CPU of the
// work measured): a heartbeat wakes it to look at the clock and the condition.
template <typename Done>
bool runEventsUntil(Done done, int timeoutMs = 10000) {
    QTimer heartbeat;
    heartbeat.start(2);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void runEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    runEventsUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

// The main window's part of the hub, for items and their commands: texts, settings, a clock
// the benchmark sets, the list, and showing an item the way the main window does.
class BenchHost : public ModelHost, public CommandHost {
public:
    BenchHost() : _options(QSize(1280, 1024)), _nls(Nls::load(QStringLiteral("veskal"))) {}

    QString nls(const QString& key) const override { return _nls.get(key); }
    Options& options() const override { return _options; }
    TodoModel* model() const override { return modelPointer; }
    void updateStatusbar() override {}
    void showItem(const std::shared_ptr<TodoItem>& item) override {
        if (!trellin)
            return;
        if (!trellin->isExpanded(item.get())) {
            TodoItemWidgets::prepareToUnfold(*item);
            trellin->expand(item.get());
        }
        trellin->scrollItemToVisible(item.get());
    }
    void showTrayAlarmMessage(const QString&, const QString&) override {}
    void alarmCancelling() override {}
    void postToGui(std::function<void()> task) override {
        QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
    }
    qint64 now() const override { return clock; }
    std::unique_ptr<TodoItemView> createItemView(TodoItem& item) override {
        return std::make_unique<TodoItemWidgets>(item, *this);
    }
    // Firings are handed to the items directly: no alarm threads.
    void startThread(const std::shared_ptr<StoppableRunnable>&) override {}

    const Nls& getNls() const override { return _nls; }
    Options* getOptions() const override { return &_options; }
    TodoModel* getModel() const override { return modelPointer; }
    QWidget* mainWindow() override { return window; }
    Prompts& prompts() override { return _prompts; }
    DateTimeChooser& picker() override { return JCalvexChooser::instance(); }
    DesktopLauncher& launcher() override { return _launcher; }
    void showFrame() override {}
    void exitProgram(int) override {}
    qint64 currentTime() const override { return clock; }

    qint64 clock = T0;
    TodoModel* modelPointer = nullptr;
    JTrellin* trellin = nullptr;
    QWidget* window = nullptr;

private:
    mutable Options _options;
    Nls _nls;
    QtPrompts _prompts;
    QtDesktopLauncher _launcher;
};

// What a real list holds (as bench/startup.sh writes it): summaries, two lines of text, one in
// ten with an alarm (here at minute i, after the start), one in ten completed.
TodoItem::Fields fields(int i) {
    return {QStringLiteral("Item %1: call the garage about the car & the tyres").arg(i),
            QStringLiteral("First line of item %1\nSecond line, a little longer than the first one").arg(i),
            i % 10 == 3 ? T0 + (i + 1) * MINUTE : 0, i % 10 == 7, T0 - 1000 + i};
}

// A to-do list of count items in a main window of the program's default size, shown.
struct Program {
    explicit Program(int count, bool allAlarms = false) {
        host.window = &window;
        model = std::make_unique<TodoModel>(host);
        host.modelPointer = model.get();
        for (int i = 0; i < count; ++i) {
            TodoItem::Fields f = fields(i);
            if (allAlarms) {
                f.alarm = T0 + (i + 1) * MINUTE;
                f.completed = false;
            }
            model->add(TodoItem::restore(host, std::move(f)));
        }
        showList();
    }
    Program() = default;

    void showList() {
        trellin = new JTrellin(model.get());
        host.trellin = trellin;
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        scroll->setWidget(trellin);
        window.setCentralWidget(scroll);
        window.resize(400, 500);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        runEventsFor(50);
    }
    QScrollBar* bar() { return static_cast<QScrollArea*>(window.centralWidget())->verticalScrollBar(); }
    // Whether a fold runs.
    bool folding() const {
        for (QObject* child : trellin->children())
            if (auto* c = qobject_cast<TrellinItemComponent*>(child); c && c->isAnimating())
                return true;
        return false;
    }

    BenchHost host;
    QMainWindow window;
    std::unique_ptr<TodoModel> model;
    JTrellin* trellin = nullptr;
};

// Paint events of the list, timed from the click on the title (when given): the button has
// just repainted itself released, and its action is about to run.
class FrameRecorder : public QObject {
public:
    explicit FrameRecorder(QWidget* list, QAbstractButton* title = nullptr) : _list(list), _title(title) {
        list->installEventFilter(this);
        if (title)
            connect(title, &QAbstractButton::released, this, [this] { _clock.start(); });
    }
    ~FrameRecorder() override {
        if (_list)
            _list->removeEventFilter(this);
    }
    void start() {
        _frames.clear();
        _clock.invalidate();
        if (!_title)
            _clock.start();
    }
    const std::vector<double>& frames() const { return _frames; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == _list && e->type() == QEvent::Paint && _clock.isValid())
            _frames.push_back(double(_clock.nsecsElapsed()) / 1e6);
        return false;
    }

private:
    QPointer<QWidget> _list;
    QPointer<QWidget> _title;
    QElapsedTimer _clock;
    std::vector<double> _frames;
};

// Start-up share of the items: their widgets made (title set-up), then the list's components
// made, laid out, shown and painted in a shown window. Per item: subtract the 0-item figure.
void BM_StartupItems(benchmark::State& state) {
    const int count = int(state.range(0));
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    double itemsMs = 0;
    double listMs = 0;
    for (auto _ : state) {
        Program p;
        p.host.window = &p.window;
        p.model = std::make_unique<TodoModel>(p.host);
        p.host.modelPointer = p.model.get();
        std::vector<TodoItem::Fields> stored;
        for (int i = 0; i < count; ++i)
            stored.push_back(fields(i));
        QElapsedTimer clock;
        clock.start();
        for (TodoItem::Fields& f : stored)
            p.model->add(TodoItem::restore(p.host, std::move(f)));
        itemsMs += double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        p.trellin = new JTrellin(p.model.get());
        auto* scroll = new QScrollArea(&p.window);
        scroll->setWidgetResizable(true);
        scroll->setWidget(p.trellin);
        p.window.setCentralWidget(scroll);
        p.window.resize(400, 500);
        p.window.show();
        bool painted = false;
        FrameRecorder frames(p.trellin);
        frames.start();
        runEventsUntil([&] { return !frames.frames().empty(); }, 5000);
        painted = !frames.frames().empty();
        listMs += double(clock.nsecsElapsed()) / 1e6;
        if (!painted)
            state.SkipWithError("the list was never painted");
        state.PauseTiming();
        p.window.hide();
        state.ResumeTiming();
    }
    state.counters["items_ms"] = itemsMs / double(state.iterations());
    state.counters["list_ms"] = listMs / double(state.iterations());
    state.SetComplexityN(count);
}

// One firing as the GUI thread runs it: the fired state shown (the body filled in), the item
// unfolded and scrolled into view, until the fold has ended. Fires items spread over the list
// in turn; reports process CPU per firing and resident memory per fired item.
void BM_Firing(benchmark::State& state) {
    const int count = int(state.range(0));
    const int firings = int(state.range(1));
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    Program p(count, true);
    malloc_trim(0);
    const double rssBefore = residentKb();
    double cpu = 0;
    int fired = 0;
    for (auto _ : state) {
        for (int n = 0; n < firings; ++n) {
            const int index = int((long(n) * 7919) % count);
            std::shared_ptr<TodoItem> item = p.model->getItem(index);
            p.host.clock = std::max(p.host.clock, item->getAlarm());
            const double start = processCpuMs();
            item->alarmTrigger();
            runEventsUntil([&] { return !p.folding(); });
            QCoreApplication::processEvents(); // the scroll into view queued by the fold's end
            cpu += processCpuMs() - start;
            ++fired;
        }
    }
    malloc_trim(0);
    state.counters["cpu_ms_per_firing"] = cpu / fired;
    state.counters["rss_kb_per_fired_item"] = (residentKb() - rssBefore) / fired;
}

// Bodies opened in a list (filled in, unfolded, shown and painted): by a click on the title, or
// by their alarm firing (the fired strip shows too). Resident memory and heap per body, titles
// included.
void BM_BodyMemory(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool fired = state.range(1) != 0;
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    Program p(count, fired);
    p.trellin->setAnimationStep(100);
    malloc_trim(0);
    const double rssBefore = residentKb();
    const std::size_t heapBefore = mallinfo2().uordblks;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<TodoItem> item = p.model->getItem(i);
            if (fired) {
                p.host.clock = std::max(p.host.clock, item->getAlarm());
                item->alarmTrigger();
            } else {
                TodoItemWidgets::prepareToUnfold(*item);
                p.trellin->expand(item.get());
                p.trellin->scrollItemToVisible(item.get());
            }
            runEventsUntil([&] { return !p.folding(); });
        }
        p.trellin->repaint();
        QCoreApplication::processEvents();
    }
    malloc_trim(0);
    state.counters["rss_kb_per_body"] = (residentKb() - rssBefore) / count;
    state.counters["heap_kb_per_body"] = double(mallinfo2().uordblks - heapBefore) / 1024.0 / count;
}

// A fold of one item with count items listed, clicked by the user: when the first frame comes
// after the click, the longest gap between frames, and when the last frame comes.
void BM_FoldFrames(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool middle = state.range(1) != 0;
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    Program p(count);
    if (middle) {
        p.bar()->setValue(p.bar()->maximum() / 2);
        runEventsFor(50);
    }
    // An item near the top of what shows.
    const int index = std::clamp(p.trellin->getIndexAt(0, p.trellin->visibleRect().top() + 40), 0, count - 1);
    std::shared_ptr<TodoItem> item = p.model->getItem(index);
    auto* title = qobject_cast<QAbstractButton*>(item->getPlinth());
    FrameRecorder frames(p.trellin, title);
    double first = 0;
    double gap = 0;
    double last = 0;
    int folds = 0;
    int frameCount = 0;
    for (auto _ : state) {
        frames.start();
        QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(20, 10));
        runEventsUntil([&] { return !p.folding(); });
        runEventsFor(40); // the frames after the fold's end
        const std::vector<double>& f = frames.frames();
        if (f.empty()) {
            state.SkipWithError("no frame");
            break;
        }
        first += f.front();
        double g = 0;
        for (std::size_t i = 1; i < f.size(); ++i)
            g = std::max(g, f[i] - f[i - 1]);
        gap = std::max(gap, g);
        last += f.back();
        frameCount += int(f.size());
        ++folds;
    }
    if (folds > 0) {
        state.counters["first_frame_ms"] = first / folds;
        state.counters["max_gap_ms"] = gap;
        state.counters["last_frame_ms"] = last / folds;
        state.counters["frames"] = double(frameCount) / folds;
    }
    state.SetLabel(QGuiApplication::platformName().toStdString());
}

} // namespace

BENCHMARK(BM_StartupItems)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Firing)->Args({1000, 50})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BodyMemory)->Args({300, 0})->Args({300, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FoldFrames)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) { return runGuiBenchmarks(argc, argv); }
