/*
 * Checks how tray clicks and notification failures are handled when desktop notifications go
 * through a notification service rather than the tray icon's own messages. startWith clears the
 * fixture's trayNotifier and supplies a tray kind plus a factory. The factory keeps its
 * FakeNotificationService in service, so tests can answer, click or fail pending notifications.
 * With a StatusNotifierItem tray the factory is used; with an embedded tray it is not. closeToTray
 * shows and closes the window, which sends the first-close hint.
 */
#include "app/DesktopNotifier.h"
#include "app/Tray.h"
#include "app/TrayKind.h"

#include "FakeNotificationService.h"
#include "UITestFixture.h"

#include <QCoreApplication>

namespace {

// The window with its tray icon of the given kind and the desktop's notifications on a fake
// notification service (nothing recorded in between).
class UITrayNotificationTest : public UITestFixture {
protected:
    UI& startWith(TrayKind kind) {
        // Set before start() because the fixture applies it while building the services. service
        // stays null until the UI calls the factory.
        adjustServices = [this, kind](UI::Services& s) {
            s.trayNotifier = nullptr;
            s.trayKind = [kind] { return kind; };
            s.notificationService = [this] {
                auto owned = std::make_unique<FakeNotificationService>();
                // Only a raw pointer is kept: the UI owns the service, so service is valid only
                // while ui lives.
                service = owned.get();
                return owned;
            };
        };
        return start();
    }
    // Closes the window to the tray; the first time this shows the tray hint.
    void closeToTray() {
        ui->show();
        ui->close();
        // Events are processed so the close has been handled before visibility is checked.
        QCoreApplication::processEvents();
        ASSERT_FALSE(ui->isVisible());
    }
    FakeNotificationService* service = nullptr;
};

} // namespace

TEST_F(UITrayNotificationTest, OnADBusTrayOnlyAClickOnTheProgramsOwnNotificationBringsTheWindowBack) {
    startWith(TrayKind::StatusNotifierItem);
    ASSERT_NE(service, nullptr);
    closeToTray();
    // The hint is the only notification sent so far.
    ASSERT_EQ(service->pending.size(), 1u);
    const DesktopNotification& hint = service->pending[0].notification;
    EXPECT_EQ(hint.summary, "Veskal!");
    EXPECT_TRUE(hint.body.startsWith("You have closed Veskal! to the tray."));
    EXPECT_EQ(hint.actions, QStringList({"default", "Open Veskal!"}));
    // The hint gets id 7; from here on, only a click naming that id counts as the program's own.
    service->answer(7);

    // Qt's own report names no notification: it may be another program's.
    emit ui->getTray()->icon()->messageClicked();
    // Id 8 belongs to no notification of this program, so its click changes nothing.
    service->click(8);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ui->isVisible());
    service->click(7);
    // Polls because the window comes back through a later step, not within click().
    EXPECT_TRUE(testsupport::waitUntil([&] { return ui->isVisible(); }));

    // The alarm notification goes the same way, at once.
    ui->showTrayAlarmMessage("Alarm", "Dentist");
    // The clicked hint has left pending, so the alarm is the single entry.
    EXPECT_TRUE(testsupport::waitUntil([&] { return service->pending.size() == 1; }));
    EXPECT_EQ(service->pending[0].notification.body, "Dentist");
    // Stops the alarm alert so nothing keeps repeating while TearDown runs.
    ui->stopTrayAlarmAlert();
}

TEST_F(UITrayNotificationTest, OnAnEmbeddedTrayQtsBalloonClickBringsTheWindowBack) {
    startWith(TrayKind::Embedded);
    // service staying null shows that the factory was never called.
    EXPECT_EQ(service, nullptr) << "no desktop notification service is used";
    EXPECT_EQ(ui->getTray()->desktopNotifier(), nullptr);
    closeToTray();
    emit ui->getTray()->icon()->messageClicked();
    EXPECT_TRUE(testsupport::waitUntil([&] { return ui->isVisible(); }));
}

TEST_F(UITrayNotificationTest, AMissingNotificationServerIsLoggedOnce) {
    startWith(TrayKind::StatusNotifierItem);
    // Empties the log so only lines from this test are counted.
    testsupport::writeFile(home.userDir() + "/veskal-log.txt", "");
    for (const char* message : {"one", "two", "three"}) {
        ui->showTrayBasicMessage("Alarm", message);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !service->pending.empty(); }));
        // Fails each notification with the service-unknown error, as happens when no notification
        // server is running.
        service->fail("org.freedesktop.DBus.Error.ServiceUnknown - The name org.freedesktop.Notifications was not "
                      "provided by any .service files");
    }
    // All three were still handed to the service; only the logging is limited.
    EXPECT_EQ(service->all.size(), 3u);
    // Closing the log flushes it before the file is read.
    ExceptionHandler::closeLog();
    const QStringList lines = QString::fromUtf8(testsupport::readFile(home.userDir() + "/veskal-log.txt"))
                                  .split('\n', Qt::SkipEmptyParts);
    // Three failures, but only one log line.
    ASSERT_EQ(lines.size(), 1) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[0].endsWith(": Cannot show a desktop notification: org.freedesktop.DBus.Error.ServiceUnknown - "
                                  "The name org.freedesktop.Notifications was not provided by any .service files"))
        << lines[0].toStdString();
    // A missing server is logged only, never shown as an error box.
    EXPECT_TRUE(errors.isEmpty()) << "no error box";
}
