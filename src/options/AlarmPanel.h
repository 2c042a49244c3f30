#pragma once
// The Alarm page: the default snooze delay, whether the alarm sound plays, how long one sound
// cycle lasts, the delay between cycles and the sound file (the built-in sound by default).
#include "OptionsChoosers.h"
#include "Panel.h"

#include <optional>

class CommandHost;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class AlarmPanel : public Panel {
    Q_OBJECT
public:
    AlarmPanel(CommandHost& host, OptionsChoosers::FileChooser chooseFile, QWidget* owner = nullptr);

    void save() override;
    QString getTitle() const override;
    bool accept() override { return true; }

    // Shows the sound file, or "Default" for the built-in sound.
    void updateAlarmSoundTextField();
    // The sound controls follow the "Enabled" box; the snooze list is always there.
    void updateAlarmSoundStatus();

    // The buttons' actions.
    void browseSoundFile();
    void setDefaultSoundFile();

    // Where the sound chooser opens: the current sound file's folder (the file preselected),
    // else the home folder.
    static FileChoice soundFileChoice(const QString& title, const QString& approveText, const QString& filter,
                                      const std::optional<QString>& soundUrl);

    QComboBox* snoozeDurationList() const { return _snoozeDuration; }
    QCheckBox* alarmEnabledBox() const { return _alarmEnabled; }
    QComboBox* soundDurationList() const { return _soundDuration; }
    QComboBox* repeatDelayList() const { return _repeatDelay; }
    QLineEdit* soundFileTextField() const { return _soundFileTextField; }
    QPushButton* browseButton() const { return _browseSoundFile; }
    QPushButton* defaultButton() const { return _setDefaultSoundFile; }
    const std::optional<QString>& soundFile() const { return _soundFile; }

private:
    CommandHost& _host;
    OptionsChoosers::FileChooser _chooseFile;
    QComboBox* _snoozeDuration = nullptr;
    QCheckBox* _alarmEnabled = nullptr;
    QComboBox* _soundDuration = nullptr;
    QComboBox* _repeatDelay = nullptr;
    QLineEdit* _soundFileTextField = nullptr;
    QPushButton* _browseSoundFile = nullptr;
    QPushButton* _setDefaultSoundFile = nullptr;
    std::optional<QString> _soundFile;
};
