/*
 * Provides the pieces the folding-list tests build on. ColorWidget paints a solid fill and, if
 * asked, a one-pixel marker row, with a size hint that can change later. StubItem is a TrellinItem
 * that owns its plinth and blind widgets, and buttonItem and colorItem build ready-made ones.
 * ListHarness owns a DefaultTrellinModel, a scroll area and the JTrellin shown inside it; settle
 * should run after each change so that pending events are handled and the list is validated before
 * anything is measured. The recorders keep each moved or animated event, Mover applies a move to
 * the model, and WarningCapture gathers Qt warnings while it is alive.
 */
#pragma once
// Items, widgets and listeners shared by the folding-list tests.
#include "jtrellin/JTrellin.h"
#include "jtrellin/helpers/TrellinItemComponent.h"
#include "jtrellin/model/DefaultTrellinModel.h"
#include "jtrellin/model/TrellinItem.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace trellintest {

// A widget of one colour with a fixed size hint, and optionally a marker colour on its last row.
class ColorWidget : public QWidget {
public:
    // An invalid color skips the fill, and the default invalid marker means no marker row is
    // painted.
    explicit ColorWidget(QColor color, QSize hint = QSize(400, 100), QColor marker = QColor())
        : _color(color), _hint(hint), _marker(marker) {}
    QSize sizeHint() const override { return _hint; }
    // updateGeometry tells the enclosing layout that the hint changed, so the new size is used on
    // the next layout pass.
    void setHint(QSize hint) {
        _hint = hint;
        updateGeometry();
    }

protected:
    // The marker is painted after the fill so it covers the bottom row; for a widget 100 pixels
    // high that is row 99.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (_color.isValid())
            p.fillRect(rect(), _color);
        if (_marker.isValid())
            p.fillRect(0, height() - 1, width(), 1, _marker);
    }

private:
    QColor _color;
    QSize _hint;
    QColor _marker;
};

// An item with a given plinth and blind; its plinth is its drag handle unless told otherwise.
class StubItem : public TrellinItem {
public:
    // The item takes ownership of both widgets, and its destructor deletes them.
    StubItem(QString name, QWidget* plinth, QWidget* blind, int plinthHeight = 30, bool draggable = true)
        : _name(std::move(name)), _plinth(plinth), _blind(blind), _height(plinthHeight), _draggable(draggable) {}
    // A QPointer turns null once its widget is destroyed elsewhere, for example by a parent, and
    // deleting null does nothing, so a widget is never deleted twice.
    ~StubItem() override {
        delete _plinth.data();
        delete _blind.data();
    }
    QWidget* getPlinth() override { return _plinth; }
    // A null initiator means the item offers no handle to drag by.
    QWidget* getDragInitiator() override { return _draggable ? _plinth.data() : nullptr; }
    int getDefaultPlinthHeight() const override { return _height; }
    QWidget* getBlind() override { return _blind; }
    QString toString() const override { return _name; }

    // Swaps in new widgets (the old ones are handed back to the caller to delete).
    QWidget* replacePlinth(QWidget* plinth) { return std::exchange(_plinth, plinth).data(); }
    QWidget* replaceBlind(QWidget* blind) { return std::exchange(_blind, blind).data(); }
    // This changes only the value getDefaultPlinthHeight reports; the list sees it the next time
    // it asks.
    void setPlinthHeight(int h) { _height = h; }

private:
    QString _name;
    // Guarded pointers, so the getters return null rather than a dangling address after a widget
    // is destroyed.
    QPointer<QWidget> _plinth;
    QPointer<QWidget> _blind;
    int _height;
    bool _draggable;
};

// The button's object name is the item name, so the button can be looked up by name among the
// list's children.
inline std::shared_ptr<StubItem> buttonItem(const QString& name, int plinthHeight = 30,
                                            QSize blind = QSize(400, 100)) {
    auto* button = new QPushButton(name);
    button->setObjectName(name);
    return std::make_shared<StubItem>(name, button, new ColorWidget(Qt::yellow, blind), plinthHeight);
}

// The plinth hint height of 30 matches the plinth height passed to the item.
inline std::shared_ptr<StubItem> colorItem(const QString& name, QColor plinth, QColor blind, QSize blindSize,
                                           QColor marker = QColor()) {
    auto* p = new ColorWidget(plinth, QSize(10, 30));
    return std::make_shared<StubItem>(name, p, new ColorWidget(blind, blindSize, marker), 30);
}

// A list in a frameless scroll area of the given size, shown.
struct ListHarness {
    // With no frame, the viewport fills the area except for any visible scroll bar. The list is
    // placed and shown before settle runs, so it is laid out before the test body starts.
    explicit ListHarness(QSize size = QSize(200, 300),
                         Qt::ScrollBarPolicy vertical = Qt::ScrollBarAsNeeded) {
        area.setFrameShape(QFrame::NoFrame);
        area.setVerticalScrollBarPolicy(vertical);
        area.resize(size);
        // setWidget hands ownership of the list to the scroll area; the harness never deletes this
        // pointer itself.
        list = new JTrellin(&model);
        area.setWidget(list);
        area.show();
        area.activateWindow();
        settle();
    }

    void add(std::shared_ptr<TrellinItem> item) { model.add(std::move(item)); }
    // Events posted while the first pass runs, such as layout requests, are handled by the second
    // pass; validate is called only after both passes.
    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        list->validate();
    }
    TrellinItemComponent* component(int index) { return list->findItemComponent(model.getTrellinItem(index)); }
    // The static_cast relies on every item in the model having been added as a StubItem.
    StubItem* stub(int index) { return static_cast<StubItem*>(model.getTrellinItem(index)); }
    QScrollBar* bar() { return area.verticalScrollBar(); }
    int viewportHeight() { return area.viewport()->height(); }

    // The model is declared before the area, so it is destroyed after the area and after the list
    // the area owns.
    DefaultTrellinModel model;
    QScrollArea area;
    JTrellin* list = nullptr;
};

// Keeps both the text and the address of each event, in the order the events arrive.
struct MovedRecorder : TrellinItemMovedListener {
    void trellinItemMoved(const TrellinItemMovedEvent& e) override {
        texts.push_back(e.toString());
        events.push_back(&e);
    }
    std::vector<QString> texts;
    std::vector<const TrellinItemMovedEvent*> events;
};

struct AnimatedRecorder : TrellinItemAnimatedListener {
    void trellinItemAnimated(const TrellinItemAnimatedEvent& e) override {
        texts.push_back(e.toString());
        events.push_back(&e);
    }
    std::vector<QString> texts;
    std::vector<const TrellinItemAnimatedEvent*> events;
};

// Collects the warnings written while it lives (and passes them on to the previous handler).
class WarningCapture {
public:
    // A second capture created while one is alive replaces current(), and destroying either
    // capture sets it back to null.
    WarningCapture() : _previous(qInstallMessageHandler(&WarningCapture::handle)) { current() = this; }
    ~WarningCapture() {
        qInstallMessageHandler(_previous);
        current() = nullptr;
    }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    bool contains(const QString& text) const {
        return std::any_of(_warnings.begin(), _warnings.end(), [&text](const QString& w) { return w.contains(text); });
    }

private:
    // A function-local static holds the active capture, because the handler is a plain function
    // pointer that cannot carry an object.
    static WarningCapture*& current() {
        static WarningCapture* capture = nullptr;
        return capture;
    }
    // Only warnings are stored, but messages of every type are passed on to the handler that was
    // installed before.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        WarningCapture* self = current();
        if (self && type == QtWarningMsg)
            self->_warnings.push_back(message);
        if (self && self->_previous)
            self->_previous(type, context, message);
    }

    QtMessageHandler _previous;
    std::vector<QString> _warnings;
};

// Moves the item the way the to-do model does: remove at from, insert at to.
struct Mover : TrellinItemMovedListener {
    explicit Mover(DefaultTrellinModel* m) : model(m) {}
    // The target index is applied to the model after the removal, so it counts positions without
    // the moved item.
    void trellinItemMoved(const TrellinItemMovedEvent& e) override {
        auto item = model->remove(e.getFromIndex());
        model->add(e.getToIndex(), item);
    }
    DefaultTrellinModel* model;
};

} // namespace trellintest
