/*
 * Tests DesktopNotifier over FakeNotificationService: the fields it sends, escaping of the body
 * for servers that read markup, which server clicks reach the click callback, and how send
 * failures are logged. The Harness owns the notifier, which owns the fake service, and keeps a raw
 * pointer to play the server's side. On that side, answer completes the oldest pending send with
 * an id, and click, close and restart emit the server's signals. A click only counts for an id the
 * notifier has been told of through an answer, that has not been closed since, that dates from the
 * current server and that is still among the newest it keeps.
 */
#include "app/DesktopNotifier.h"

#include "FakeNotificationService.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A notifier over a fake service, counting clicks and keeping the log lines.
struct Harness {
    Harness() {
        // The service's address is taken before the unique_ptr is moved into the notifier; it
        // stays valid for as long as the notifier owns the service.
        auto owned = std::make_unique<FakeNotificationService>();
        service = owned.get();
        notifier = std::make_unique<DesktopNotifier>(
            std::move(owned), "Open Veskal!", [this] { ++clicks; }, [this](const QString& line) { logged << line; });
    }
    // Shows one notification and lets the server answer with id.
    void showAs(quint32 id) {
        notifier->show("Alarm", "Dentist");
        // The fake answers the oldest pending send, which is the one just made, so the notifier
        // learns this id for the notification it has just shown.
        service->answer(id);
    }

    FakeNotificationService* service;
    std::unique_ptr<DesktopNotifier> notifier;
    int clicks = 0;
    QStringList logged;
};

} // namespace

TEST(DesktopNotifier, SendsWhatQtSendsPlusTheDefaultAction) {
    Harness h;
    auto& notifier = h.notifier;
    auto& service = h.service;
    notifier->show("Alarm", "Water the plants\n\nnow");
    ASSERT_EQ(service->all.size(), 1u);
    const DesktopNotification& n = service->all[0];
    EXPECT_EQ(n.appName, QCoreApplication::applicationName());
    EXPECT_EQ(n.icon, "dialog-information");
    EXPECT_EQ(n.summary, "Alarm");
    EXPECT_EQ(n.body, "Water the plants\n\nnow");
    EXPECT_EQ(n.actions, QStringList({"default", "Open Veskal!"}));
    EXPECT_EQ(n.hints.keys(), QStringList({"urgency"}));
    EXPECT_EQ(n.hints.value("urgency").metaType(), QMetaType::fromType<uchar>()) << "a byte on the bus";
    EXPECT_EQ(n.hints.value("urgency").value<uchar>(), 0);
    EXPECT_EQ(n.timeout, 10000);
}

TEST(DesktopNotifier, TheBodyShowsAsTypedWhereTheServerReadsMarkup) {
    for (const bool markup : {false, true}) {
        Harness h;
        // When the server reads markup, &, < and > in the body are escaped so the text shows
        // literally; the summary is sent unchanged either way.
        h.service->bodyMarkup = markup;
        h.notifier->show("Alarm", "Call Tom & Jerry <b>now</b>");
        ASSERT_EQ(h.service->all.size(), 1u);
        EXPECT_EQ(h.service->all[0].body,
                  markup ? "Call Tom &amp; Jerry &lt;b&gt;now&lt;/b&gt;" : "Call Tom & Jerry <b>now</b>");
        EXPECT_EQ(h.service->all[0].summary, "Alarm");
    }
}

TEST(DesktopNotifier, OnlyADefaultClickOnAnOwnNotificationStillShownCounts) {
    struct Case {
        const char* what;
        std::function<void(Harness&)> before; // after notification 7 was shown
        quint32 clicked;
        const char* key;
        int expected;
    };
    // In the not-yet-answered case the new send is still pending, so id 8 is unknown to the
    // notifier even though the server might hand out that number.
    const std::vector<Case> cases = {
        {"own, shown", nullptr, 7, "default", 1},
        {"another program's", nullptr, 8, "default", 0},
        {"own, another action", nullptr, 7, "snooze", 0},
        {"own, closed since", [](Harness& t) { t.service->close(7); }, 7, "default", 0},
        {"own, another closed", [](Harness& t) { t.service->close(9); }, 7, "default", 1},
        {"own, from before the server changed", [](Harness& t) { t.service->restart(); }, 7, "default", 0},
        {"sent since, not yet answered", [](Harness& t) { t.notifier->show("A", "B"); }, 8, "default", 0},
        {"own, among many newer",
         [](Harness& t) {
             // Together with 7 these MAX_CURRENT - 1 newer notifications make exactly MAX_CURRENT
             // remembered ids, so 7 still counts; the next case adds one more, which pushes 7 out.
             for (quint32 id = 100; id < 100 + DesktopNotifier::MAX_CURRENT - 1; ++id)
                 t.showAs(id);
         },
         7, "default", 1},
        {"own, forgotten after too many newer",
         [](Harness& t) {
             for (quint32 id = 100; id < 100 + DesktopNotifier::MAX_CURRENT; ++id)
                 t.showAs(id);
         },
         7, "default", 0},
    };
    for (const Case& c : cases) {
        Harness t;
        // Every case starts from notification 7, sent and answered by the fake server, before its
        // own steps run.
        t.showAs(7);
        if (c.before)
            c.before(t);
        t.service->click(c.clicked, c.key);
        EXPECT_EQ(t.clicks, c.expected) << c.what;
    }
}

TEST(DesktopNotifier, FailuresAreLoggedOnceAndSendingGoesOn) {
    Harness h;
    auto& notifier = h.notifier;
    auto& service = h.service;
    notifier->show("Alarm", "A");
    notifier->show("Alarm", "A");
    // fail completes the pending sends oldest first: two identical ServiceUnknown errors give a
    // single log line, and the later NoReply failure adds none, as the expected list shows.
    service->fail("org.freedesktop.DBus.Error.ServiceUnknown - The name is not activatable");
    service->fail("org.freedesktop.DBus.Error.ServiceUnknown - The name is not activatable");
    notifier->show("Alarm", "A");
    service->fail("org.freedesktop.DBus.Error.NoReply - Timeout");
    EXPECT_EQ(h.logged, QStringList({"Cannot show a desktop notification: org.freedesktop.DBus.Error.ServiceUnknown - "
                                   "The name is not activatable"}));
    // A server that comes later shows the notifications, and their clicks count.
    h.showAs(3);
    service->click(3);
    EXPECT_EQ(h.clicks, 1);
    EXPECT_EQ(h.logged.size(), 1);
}
