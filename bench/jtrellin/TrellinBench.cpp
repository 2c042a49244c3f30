// Costs of the folding list against its item count: a full layout, a paint of the visible
// area, one frame of a fold, a whole fold (images taken and dropped), a model change.
// The titles paint as the program's do: a push button's panel with an HTML text drawn from a
// text document, made when first painted.
#include "common/BenchMain.h"
#include "jtrellin/JTrellin.h"
#include "jtrellin/helpers/AnimationTimerEvent.h"
#include "jtrellin/helpers/TrellinItemComponent.h"
#include "jtrellin/model/DefaultTrellinModel.h"
#include "jtrellin/model/TrellinItem.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextDocument>
#include <QScrollArea>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A body that costs nothing until shown, like a to-do item's body before it is first needed.
class Body : public QWidget {
public:
    // Never painted; only its size hint, 400 × 120, enters the layout.
    QSize sizeHint() const override { return QSize(400, 120); }
};

// A title as the program draws it.
class Title : public QAbstractButton {
public:
    explicit Title(const QString& html) : _html(html) {
        // Hover and press change the panel's state, so the title repaints as a real button does.
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Its height, 30, matches getDefaultPlinthHeight().
    QSize sizeHint() const override { return QSize(200, 30); }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        // Sunken while pressed, raised otherwise, so the panel follows the button's state.
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        if (!_document) {
            _document = std::make_unique<QTextDocument>();
            _document->setDocumentMargin(0);
            _document->setDefaultFont(font());
            _document->setHtml(_html);
        }
        // Clears any wrap width before measuring, so idealWidth() gives the unwrapped width on
        // every paint. It wraps only when that is wider than the contents area.
        _document->setTextWidth(-1);
        if (_document->idealWidth() > area.width())
            _document->setTextWidth(area.width());
        const QSizeF size = _document->size();
        // The clip keeps wrapped text taller than the area from painting outside it.
        painter.setClipRect(area);
        // Centres the text, but never starts it left of the area. Example: area 180 wide, text 120
        // wide, offset 30; text 250 wide wraps to 180, offset 0.
        painter.translate(area.left() + std::max<qreal>(0, (area.width() - size.width()) / 2),
                          area.top() + (area.height() - size.height()) / 2);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        _document->documentLayout()->draw(&painter, context);
    }

private:
    QString _html;
    std::unique_ptr<QTextDocument> _document;
};

class BenchItem : public TrellinItem {
public:
    explicit BenchItem(int n)
        : _plinth(new Title(QStringLiteral("<html><p>Item %1: call the garage about the car &amp; the tyres</p></html>").arg(n))),
          _blind(new Body) {}
    // The item owns both widgets and deletes them itself.
    ~BenchItem() override {
        delete _plinth;
        delete _blind;
    }
    QWidget* getPlinth() override { return _plinth; }
    QWidget* getDragInitiator() override { return _plinth; }
    int getDefaultPlinthHeight() const override { return 30; }
    QWidget* getBlind() override { return _blind; }
    QString toString() const override { return _plinth->text(); }

private:
    Title* _plinth;
    QWidget* _blind;
};

struct Fixture {
    // The model is filled before the list is made; then the shown scroll area is left to process
    // events and the list is validated, so each benchmark starts from a laid-out list.
    explicit Fixture(int count) {
        for (int i = 0; i < count; ++i)
            model.add(std::make_shared<BenchItem>(i));
        area.resize(420, 600);
        list = new JTrellin(&model);
        area.setWidget(list);
        area.show();
        QCoreApplication::processEvents();
        list->validate();
    }
    // Two passes, so events queued while the first one runs are handled too.
    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    TrellinItemComponent* first() { return list->findItemComponent(model.getTrellinItem(0)); }

    // Declared before the area, so the area and the list inside it are destroyed before the model.
    DefaultTrellinModel model;
    QScrollArea area;
    JTrellin* list;
};

void BM_Layout(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    // validate() on a list that is already laid out.
    for (auto _ : state)
        f.list->validate();
    state.SetComplexityN(state.range(0));
}

void BM_PaintVisible(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    const QRect visible = f.list->visibleRect();
    // repaint() paints at once, so each iteration times one full paint of the same rectangle.
    for (auto _ : state)
        f.list->repaint(visible);
    state.SetComplexityN(state.range(0));
}

void BM_FoldFrame(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    f.list->expand(0);
    TrellinItemComponent* c = f.first();
    // Stopping the timer lets the benchmark drive the fold's frames by hand.
    c->animationTimer()->stop();
    for (int i = 0; i < 10; ++i)
        c->animationTimerEvent()->actionPerformed(); // half open
    const QRect visible = f.list->visibleRect();
    for (auto _ : state)
        f.list->repaint(visible); // what each tick's queued task costs
    state.SetComplexityN(state.range(0));
}

void BM_WholeFold(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    // With this step, the two hand-driven ticks below make up the whole fold.
    f.list->setAnimationStep(100);
    bool open = false;
    for (auto _ : state) {
        // Alternates between unfolding and folding item 0, so the list is back where it started
        // every two iterations.
        open ? f.list->collapse(0) : f.list->expand(0);
        TrellinItemComponent* c = f.first();
        c->animationTimer()->stop();
        c->animationTimerEvent()->actionPerformed();
        c->animationTimerEvent()->actionPerformed();
        f.settle(); // the finish: every component shown again
        open = !open;
    }
    state.SetComplexityN(state.range(0));
}

void BM_ModelChanged(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each model change is followed by a full layout.
        f.model.fireModelChanged();
        f.list->validate();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

// Every benchmark runs at 10, 100 and 1,000 items, and the fit is made against that count.
BENCHMARK(BM_Layout)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_PaintVisible)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_FoldFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_WholeFold)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ModelChanged)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();

int main(int argc, char** argv) { return runGuiBenchmarks(argc, argv); }
