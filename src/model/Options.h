#pragma once
// Every persistent setting. Getters and setters never save; save() writes the settings file
// "veskal-options.xml" in the per-user directory, keeping the previous one as the backup.
// The alarm-sound thread reads settings while the GUI thread changes them, so each access
// takes the field lock (and getters return copies).
#include "FrameBounds.h"
#include "KnownDocument.h"
#include "LightweightFont.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

// The stored values themselves, plain data.
struct OptionsData {
    FrameBounds _frameBounds;
    int _windowState = 0;
    int _windowVisible = 0;
    std::optional<QString> _dataDirectory;
    std::optional<QString> _printTitle;
    std::optional<LightweightFont> _printHeaderFont;
    std::optional<LightweightFont> _printSummaryFont;
    std::optional<LightweightFont> _printTextFont;
    int _snoozeDelay = 900;
    int _alarmSoundDuration = 60;
    int _alarmSoundRepeatDelay = 600;
    std::optional<QString> _alarmFile;
    bool _trayInform = true;
    bool _ignoreDeleteConfirm = false;
    bool _centerTitle = false;
    bool _alarmEnabled = true;

    // Defaults, with the window centred on a screen of the given size.
    explicit OptionsData(QSize screen);

    QByteArray toXml() const;
    // Fields present in the document replace the defaults of a fresh object; LoadFailure otherwise.
    static OptionsData fromXml(const QByteArray& bytes, QSize screen);
};

class Options {
public:
    static constexpr int WINDOWSTATE_NORMAL = 0;
    static constexpr int WINDOWSTATE_MAXIMIZED = 1;
    static constexpr int WINDOWSTATE_MINIMIZED = 2;
    static constexpr int WINDOW_VISIBLE = 0;
    static constexpr int WINDOW_HIDDEN = 1;

    static inline const QString FILENAME = QStringLiteral("veskal-options.xml");
    static inline const QString BACKUP_FILENAME = QStringLiteral("veskal-options-backup.xml");
    // Copies of a settings file that failed to load or was replaced unread.
    static inline const QString KEPT_STEM = QStringLiteral("veskal-options");

    // Defaults for the primary screen (1024 x 768 when there is none).
    Options();
    explicit Options(QSize screen);
    explicit Options(OptionsData data);

    // Loads the settings file (with the backup fallback). Throws when the main file failed and
    // the backup is malformed too.
    static std::unique_ptr<Options> loadOptions();
    static bool hasToLoadFromBackup();
    static void resetForTests();

    // Writes the settings; I/O failures are reported through the error handler.
    void save();

    OptionsData snapshot() const;

    FrameBounds getDefaultFrameBounds() const;
    void setDefaultFrameBounds(const FrameBounds& bounds);
    int getWindowState() const;
    void setWindowState(int state);
    bool isWindowVisible() const;
    void setWindowVisible(bool visible);
    std::optional<QString> getDataDirectory() const;
    void setDataDirectory(const std::optional<QString>& dir);
    std::optional<QString> getPrintTitle() const;
    void setPrintTitle(const std::optional<QString>& title);
    std::optional<LightweightFont> getPrintHeaderFont() const;
    void setPrintHeaderFont(const std::optional<LightweightFont>& font);
    std::optional<LightweightFont> getPrintSummaryFont() const;
    void setPrintSummaryFont(const std::optional<LightweightFont>& font);
    std::optional<LightweightFont> getPrintTextFont() const;
    void setPrintTextFont(const std::optional<LightweightFont>& font);
    int getSnoozeDelay() const;
    void setSnoozeDelay(int seconds);
    int getAlarmSoundDuration() const;
    void setAlarmSoundDuration(int seconds);
    int getAlarmSoundRepeatDelay() const;
    void setAlarmSoundRepeatDelay(int seconds);
    std::optional<QString> getAlarmSound() const;
    void setAlarmSound(const std::optional<QString>& url);
    bool getTrayInform() const;
    void setTrayInform(bool inform);
    bool getIgnoreDeleteConfirm() const;
    void setIgnoreDeleteConfirm(bool ignore);
    bool getCenterPrintTitle() const;
    void setCenterPrintTitle(bool center);
    bool isAlarmSoundEnabled() const;
    void setAlarmSoundEnabled(bool enabled);

    static QSize screenSize();

private:
    template <class T>
    T get(T OptionsData::*field) const {
        std::lock_guard lock(_fieldMutex);
        return _data.*field;
    }
    template <class T>
    void set(T OptionsData::*field, const T& value) {
        std::lock_guard lock(_fieldMutex);
        _data.*field = value;
    }

    mutable std::mutex _fieldMutex;
    std::mutex _accessMutex; // one save at a time
    KnownDocument _savedDocument; // what the settings file holds as far as we know; under _accessMutex
    OptionsData _data;
    static std::atomic<bool> _hadToLoadFromBackup;
};
