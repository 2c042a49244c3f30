#pragma once
// Program-wide fixed values.
#include <QString>

struct Constants {
    static constexpr int AUTOSAVE_TIMER_INTERVAL = 5000;       // ms between autosave checks
    static constexpr int BOOT_PAUSE_DELAY = 3000;              // ms from start-up to workers and alarms
    static constexpr int ALARM_SOUND_PAUSE_DELAY = 4000;       // ms between two plays within a cycle
    static constexpr int IDLE_WAIT = 60000;                    // ms an idle worker sleeps at most before it looks again
    static constexpr int ALARM_TRAY_POPUP_PAUSE_DELAY = 150000; // ms between repeated alarm notifications
    static constexpr int DEFAULT_FRAME_SIZE_X = 260;
    static constexpr int DEFAULT_FRAME_SIZE_Y = 400;
    static constexpr int MIN_FRAME_SIZE_X = 260;
    static constexpr int MIN_FRAME_SIZE_Y = 200;
    static inline const QString PERSISTANCE_APPLICATION_ID = QStringLiteral("Veskal");
    static inline const QString VERSION = QStringLiteral("1.4");
    static inline const QString REVISION = QStringLiteral("$Rev: 29 $");
    static inline const QString WEBSITE_ADDRESS = QStringLiteral("https://veskal.example.org/");
    // The manual, relative to the working directory.
    static inline const QString HELP_FILE = QStringLiteral("help/index.html");

    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILURE_STATUS = 1;
};
