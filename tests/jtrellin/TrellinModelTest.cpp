/*
 * Exercises the Trellin list model: which DefaultTrellinModel operations announce a change and how
 * often, when items dropped by retainAll are released, the order and sharing of listener
 * notifications, the model's link to the JTrellin that shows it, and the fixed properties of
 * DefaultTrellinItem and of the event text forms. Most model tests fill a fresh model with items
 * a, b and c, attach a listener only afterwards so the fill itself is not counted, run one
 * operation, and compare the announcement count and the comma-joined item names.
 */
#include "TrellinTestSupport.h"
#include "jtrellin/event/TrellinItemAnimatedEvent.h"
#include "jtrellin/event/TrellinItemMovedEvent.h"
#include "jtrellin/model/DefaultTrellinItem.h"

#include <QLabel>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace trellintest;

namespace {

// Counts announcements and keeps the last event's address and model; with a log it also appends
// its name, so a test can read the order in which listeners were told. lastEvent is only compared
// by address, never read.
struct CountingListener : TrellinChangeListener {
    explicit CountingListener(std::vector<QString>* log = nullptr, QString name = {}) : log(log), name(name) {}
    void stateChanged(const TrellinChangeEvent& e) override {
        ++count;
        lastEvent = &e;
        lastSource = e.getModel();
        if (log)
            log->push_back(name);
    }
    int count = 0;
    const TrellinChangeEvent* lastEvent = nullptr;
    TrellinModel* lastSource = nullptr;
    std::vector<QString>* log;
    QString name;
};

std::shared_ptr<TrellinItem> item(const QString& name) { return buttonItem(name); }

// Joins each item's text in index order with commas, so an empty model gives "", as the clear case
// expects.
QString names(const DefaultTrellinModel& m) {
    QStringList out;
    for (int i = 0; i < m.size(); ++i)
        out << m.getTrellinItem(i)->toString();
    return out.join(',');
}

// One table row: op gets the model and the three original items, announcements is how many times
// the listener must hear, contents the names left afterwards.
struct AnnouncementCase {
    const char* name;
    std::function<void(DefaultTrellinModel&, const DefaultTrellinModel::Items&)> op;
    int announcements;
    QString contents;
};

} // namespace

TEST(DefaultTrellinModelTest, AnnouncesEachChangeOnceAfterwardsExceptRetainAll) {
    // Every accepted change announces exactly once, even one that changes nothing (addAll of
    // nothing, removing an absent item); retainAll announces nothing; rejected calls throw before
    // any change or announcement; queries stay silent.
    const std::vector<AnnouncementCase> cases = {
        {"add", [](auto& m, auto&) { m.add(item("x")); }, 1, "a,b,c,x"},
        {"add at index", [](auto& m, auto&) { m.add(1, item("x")); }, 1, "a,x,b,c"},
        {"addAll empty", [](auto& m, auto&) { EXPECT_FALSE(m.addAll({})); }, 1, "a,b,c"},
        {"addAll at index", [](auto& m, auto&) { m.addAll(0, {item("x"), item("y")}); }, 1, "x,y,a,b,c"},
        {"remove absent", [](auto& m, auto&) { EXPECT_FALSE(m.remove(item("z").get())); }, 1, "a,b,c"},
        {"remove present", [](auto& m, auto& it) { EXPECT_TRUE(m.remove(it[1].get())); }, 1, "a,c"},
        {"remove index", [](auto& m, auto& it) { EXPECT_EQ(m.remove(2), it[2]); }, 1, "a,b"},
        {"removeAll no match", [](auto& m, auto&) { EXPECT_FALSE(m.removeAll({item("z")})); }, 1, "a,b,c"},
        {"retainAll subset", [](auto& m, auto& it) { EXPECT_TRUE(m.retainAll({it[0]})); }, 0, "a"},
        {"set", [](auto& m, auto& it) { EXPECT_EQ(m.set(0, item("y")), it[0]); }, 1, "y,b,c"},
        {"clear", [](auto& m, auto&) { m.clear(); }, 1, ""},
        {"remove bad index", [](auto& m, auto&) { EXPECT_THROW(m.remove(99), std::out_of_range); }, 0, "a,b,c"},
        {"add bad index", [](auto& m, auto&) { EXPECT_THROW(m.add(4, item("x")), std::out_of_range); }, 0, "a,b,c"},
        {"set bad index", [](auto& m, auto&) { EXPECT_THROW(m.set(-1, item("x")), std::out_of_range); }, 0,
         "a,b,c"},
        // A null item would break the next layout of the list: refused before anything changes.
        {"add null", [](auto& m, auto&) { EXPECT_THROW(m.add(nullptr), std::invalid_argument); }, 0, "a,b,c"},
        {"add null at index", [](auto& m, auto&) { EXPECT_THROW(m.add(1, nullptr), std::invalid_argument); }, 0,
         "a,b,c"},
        {"set null", [](auto& m, auto&) { EXPECT_THROW(m.set(0, nullptr), std::invalid_argument); }, 0, "a,b,c"},
        {"addAll with a null",
         [](auto& m, auto&) {
             // The x ahead of the null is not added either: the expected contents stay a,b,c.
             EXPECT_THROW(m.addAll({item("x"), nullptr}), std::invalid_argument);
             EXPECT_THROW(m.addAll(0, {nullptr}), std::invalid_argument);
         },
         0, "a,b,c"},
        {"queries",
         [](auto& m, auto& it) {
             EXPECT_EQ(m.get(1), it[1]);
             EXPECT_EQ(m.indexOf(it[2].get()), 2);
             EXPECT_EQ(m.lastIndexOf(it[0].get()), 0);
             EXPECT_TRUE(m.contains(it[0].get()));
             EXPECT_TRUE(m.containsAll(it));
             EXPECT_EQ(m.size(), 3);
             EXPECT_EQ(m.getTrellinItemCount(), 3);
             // Index 3 is one past the last of three items.
             EXPECT_THROW(m.getTrellinItem(3), std::out_of_range);
         },
         0, "a,b,c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DefaultTrellinModel model;
        const DefaultTrellinModel::Items items{item("a"), item("b"), item("c")};
        // Filled before the listener is attached, so this announcement is not counted.
        model.addAll(items);
        CountingListener listener;
        model.addChangeListener(&listener);
        c.op(model, items);
        EXPECT_EQ(listener.count, c.announcements);
        EXPECT_EQ(names(model), c.contents);
    }
}

TEST(DefaultTrellinModelTest, ItemsRemovedByRetainAllLiveUntilTheNextAnnouncementIsHeard) {
    DefaultTrellinModel model;
    std::weak_ptr<TrellinItem> a, c;
    {
        auto ia = item("a"), ib = item("b"), ic = item("c");
        a = ia;
        c = ic;
        model.addAll({ia, ib, ic});
    }
    // Keeps only b; a and c leave the list but must not be destroyed yet.
    model.retainAll({model.get(1)});
    EXPECT_EQ(names(model), "b");
    EXPECT_FALSE(a.expired());
    EXPECT_FALSE(c.expired());
    struct Watcher : TrellinChangeListener {
        void stateChanged(const TrellinChangeEvent&) override { aliveWhileTold = !watched->expired(); }
        std::weak_ptr<TrellinItem>* watched = nullptr;
        bool aliveWhileTold = false;
    } watcher;
    watcher.watched = &a;
    model.addChangeListener(&watcher);
    // The watcher checks that a is still alive while listeners are being told; once this returns,
    // a and c have been released.
    model.fireModelChanged();
    EXPECT_TRUE(watcher.aliveWhileTold);
    EXPECT_TRUE(a.expired());
    EXPECT_TRUE(c.expired());
}

TEST(DefaultTrellinModelTest, ClearOnAnEmptyModelStillAnnounces) {
    DefaultTrellinModel model;
    CountingListener listener;
    model.addChangeListener(&listener);
    model.clear();
    EXPECT_EQ(listener.count, 1);
}

TEST(AbstractTrellinModelTest, ListenersHearTheNewestFirstWithOneSharedEvent) {
    DefaultTrellinModel model;
    // Nothing is registered, so there is no one to tell.
    model.fireModelChanged(); // no listeners: nothing happens
    std::vector<QString> log;
    CountingListener a(&log, "A"), b(&log, "B");
    model.addChangeListener(&a);
    model.addChangeListener(&b);
    model.fireModelChanged();
    // The newest listener hears first, and both receive the same event object.
    EXPECT_EQ(log, (std::vector<QString>{"B", "A"}));
    EXPECT_EQ(a.lastEvent, b.lastEvent);
    EXPECT_EQ(a.lastSource, &model);

    // After removal only a hears the next announcement: a reaches 2, b stays at 1.
    model.removeChangeListener(&b);
    model.fireModelChanged();
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(a.count, 2);
}

TEST(AbstractTrellinModelTest, AListenerMayRemoveItselfWhileBeingTold) {
    DefaultTrellinModel model;
    struct SelfRemover : TrellinChangeListener {
        explicit SelfRemover(TrellinModel* m) : model(m) {}
        void stateChanged(const TrellinChangeEvent&) override {
            ++count;
            model->removeChangeListener(this);
        }
        TrellinModel* model;
        int count = 0;
    } remover(&model);
    CountingListener other;
    model.addChangeListener(&other);
    // Added last, the remover is told first and removes itself mid-announcement; the other
    // listener must still hear both announcements.
    model.addChangeListener(&remover);
    model.fireModelChanged();
    model.fireModelChanged();
    EXPECT_EQ(remover.count, 1);
    EXPECT_EQ(other.count, 2);
}

TEST(AbstractTrellinModelTest, KnowsTheListThatShowsIt) {
    DefaultTrellinModel model;
    EXPECT_EQ(model.getJTrellin(), nullptr);
    {
        // Constructing the list on the model links the model to it; the list's destruction at the
        // end of the block clears the link.
        JTrellin list(&model);
        EXPECT_EQ(model.getJTrellin(), &list);
    }
    EXPECT_EQ(model.getJTrellin(), nullptr);
}

TEST(AbstractTrellinModelTest, AListOutlivingItsModelFallsBackToAnEmptyOne) {
    ListHarness h;
    auto model = std::make_unique<DefaultTrellinModel>();
    model->add(buttonItem("a"));
    h.list->setModel(model.get());
    h.settle();
    // Destroys the model while the list still shows it; the list must switch to a non-null empty
    // model and drop every item component.
    model.reset();
    h.settle();
    ASSERT_NE(h.list->getModel(), nullptr);
    EXPECT_EQ(h.list->getModel()->getTrellinItemCount(), 0);
    EXPECT_TRUE(h.list->findChildren<TrellinItemComponent*>().isEmpty());
}

TEST(DefaultTrellinItemTest, CannotBeDraggedAndHasA60PixelPlinth) {
    auto* plinth = new QLabel("p");
    auto* blind = new QLabel("b");
    plinth->setObjectName("title");
    DefaultTrellinItem item(plinth, blind);
    EXPECT_EQ(item.getPlinth(), plinth);
    EXPECT_EQ(item.getBlind(), blind);
    EXPECT_EQ(item.getDragInitiator(), nullptr);
    // Fixed plinth height, whatever the plinth widget.
    EXPECT_EQ(item.getDefaultPlinthHeight(), 60);
    EXPECT_TRUE(item.toString().startsWith("Plinth:QLabel[title,")) << item.toString().toStdString();
    EXPECT_TRUE(item.toString().contains(" Blind:QLabel[")) << item.toString().toStdString();
}

TEST(TrellinEventTest, TextForms) {
    DefaultTrellinModel model;
    StubItem x("X", nullptr, nullptr);
    // The moved event reads as "move: from to to"; the animated event reads "opened" or "closed"
    // with the item's text.
    EXPECT_EQ(TrellinItemMovedEvent(&model, 4, 1).toString(), "move: 4 to 1");
    EXPECT_EQ(TrellinItemAnimatedEvent(&model, &x, true).toString(), "opened: X");
    EXPECT_EQ(TrellinItemAnimatedEvent(&model, &x, false).toString(), "closed: X");
    const TrellinItemMovedEvent moved(&model, 3, 0);
    EXPECT_EQ(moved.getModel(), &model);
    EXPECT_EQ(moved.getFromIndex(), 3);
    EXPECT_EQ(moved.getToIndex(), 0);
}
