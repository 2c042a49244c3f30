/*
 * Options page for snoozing and the alarm sound. The constructor fills the widgets from Options,
 * the widgets and _soundFile hold the edits, and save writes them back, so nothing reaches Options
 * before save is called. The sound file is kept as an optional URL text, where an empty value
 * stands for the default sound; browsing and the default button change only that member and the
 * display field. The enable check box switches the four audio controls through
 * updateAlarmSoundStatus.
 */
#include "AlarmPanel.h"

#include "OptionsGrid.h"
#include "SoundFileUrl.h"
#include "WavFileType.h"
#include "actions/CommandHost.h"
#include "model/AbstractTimePeriodModel.h"
#include "model/Options.h"
#include "utils/core/Nls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "utils/DialogUtils.h"

namespace {

// Keys are Latin-1 literals, turned into a QString for the Nls look-up.
QString text(const Nls& nls, const char* key) { return nls.get(QString::fromLatin1(key)); }

} // namespace

AlarmPanel::AlarmPanel(CommandHost& host, OptionsChoosers::FileChooser chooseFile, QWidget* owner)
    : Panel(owner), _host(host), _chooseFile(std::move(chooseFile)) {
    const Nls& nls = host.getNls();
    const Options& options = *host.getOptions();
    // A working copy: browsing and resetting change only this member, and save writes it back.
    _soundFile = options.getAlarmSound();

    QGroupBox* snooze = DialogUtils::groupBox(text(nls, "options-dialog-snooze-title"));
    QGridLayout* snoozeGrid = OptionsGrid::group(snooze, {OptionsGrid::PREFERRED});
    OptionsGrid::addLabel(snoozeGrid, 0, text(nls, "options-dialog-snooze-default-delay"));
    _snoozeDuration = OptionsGrid::periodList(new SnoozeDelayModel(nls, options.getSnoozeDelay()), snooze);
    OptionsGrid::add(snoozeGrid, _snoozeDuration, 0, 1, 1);

    QGroupBox* audio = DialogUtils::groupBox(text(nls, "options-dialog-audio-title"));
    const int P = OptionsGrid::PREFERRED;
    QGridLayout* audioGrid = OptionsGrid::group(audio, {P, 16, P, 8, P, 16, P, 8, P});
    _alarmEnabled = new QCheckBox(text(nls, "options-dialog-audio-enabled"), audio);
    // The state is set before the toggled connection is made, so updateAlarmSoundStatus is not
    // called while the other audio widgets do not exist yet.
    _alarmEnabled->setChecked(options.isAlarmSoundEnabled());
    connect(_alarmEnabled, &QCheckBox::toggled, this, [this] { updateAlarmSoundStatus(); });
    OptionsGrid::add(audioGrid, _alarmEnabled, 0, 0, 2);

    OptionsGrid::addLabel(audioGrid, 2, text(nls, "options-dialog-audio-sound-duration"));
    _soundDuration =
        OptionsGrid::periodList(new AudioSoundDurationModel(nls, options.getAlarmSoundDuration()), audio);
    OptionsGrid::add(audioGrid, _soundDuration, 2, 1, 1);

    OptionsGrid::addLabel(audioGrid, 4, text(nls, "options-dialog-audio-repeat-delay"));
    _repeatDelay = OptionsGrid::periodList(new AudioRepeatDelayModel(nls, options.getAlarmSoundRepeatDelay()), audio);
    OptionsGrid::add(audioGrid, _repeatDelay, 4, 1, 1);

    OptionsGrid::addLabel(audioGrid, 6, text(nls, "options-dialog-audio-sound-file"));
    _soundFileTextField = OptionsGrid::displayField(audio);
    OptionsGrid::add(audioGrid, _soundFileTextField, 6, 1, 4);
    // This needs _soundFileTextField, which is created on the line above.
    updateAlarmSoundTextField();

    _browseSoundFile = new QPushButton(text(nls, "options-dialog-audio-browse"), audio);
    connect(_browseSoundFile, &QPushButton::clicked, this, [this] { browseSoundFile(); });
    OptionsGrid::add(audioGrid, _browseSoundFile, 8, 1, 1);
    _setDefaultSoundFile = new QPushButton(text(nls, "options-dialog-audio-default"), audio);
    connect(_setDefaultSoundFile, &QPushButton::clicked, this, [this] { setDefaultSoundFile(); });
    OptionsGrid::add(audioGrid, _setDefaultSoundFile, 8, 3, 3);

    OptionsGrid::buildPage(this, snooze, audio);
    // Runs once here, after every audio widget exists, so the controls start in step with the
    // initial check box state.
    updateAlarmSoundStatus();
}

QString AlarmPanel::getTitle() const { return text(_host.getNls(), "options-dialog-alarms"); }

void AlarmPanel::updateAlarmSoundTextField() {
    // Shows the file text of the chosen URL, or the label for the default sound when none is set.
    _soundFileTextField->setText(_soundFile ? SoundFileUrl::fileText(*_soundFile)
                                            : text(_host.getNls(), "options-dialog-location-default-file"));
}

void AlarmPanel::updateAlarmSoundStatus() {
    const bool enabled = _alarmEnabled->isChecked();
    _soundDuration->setEnabled(enabled);
    _repeatDelay->setEnabled(enabled);
    _browseSoundFile->setEnabled(enabled);
    _setDefaultSoundFile->setEnabled(enabled);
}

FileChoice AlarmPanel::soundFileChoice(const QString& title, const QString& approveText, const QString& filter,
                                       const std::optional<QString>& soundUrl) {
    FileChoice choice;
    choice.title = title;
    choice.approveText = approveText;
    choice.nameFilters = {filter};
    choice.directory = QDir::homePath();
    // Without a current sound, the dialog opens in the home folder. With one, it opens in the
    // folder that OptionsChoosers::nearestFolder gives for the file's folder. The file is
    // preselected only when that is the file's own folder and QFileInfo::isFile reports an
    // existing regular file.
    if (soundUrl) {
        const QFileInfo file(SoundFileUrl::localPath(*soundUrl));
        choice.directory = OptionsChoosers::nearestFolder(file.absolutePath());
        if (choice.directory == file.absolutePath() && file.isFile())
            choice.selected = file.fileName();
    }
    return choice;
}

void AlarmPanel::browseSoundFile() {
    const Nls& nls = _host.getNls();
    const FileChoice choice = soundFileChoice(text(nls, "options-dialog-audio-sound-file"),
                                              text(nls, "browse-directory-ok"), WavFileType::getDescription(nls),
                                              _soundFile);
    // Owned by the main window, like every file dialog of the program.
    if (const std::optional<QString> chosen = _chooseFile(_host.mainWindow(), choice)) {
        _soundFile = SoundFileUrl::fromFile(*chosen);
        updateAlarmSoundTextField();
    }
}

void AlarmPanel::setDefaultSoundFile() {
    // An empty value means the default sound, and the display field then shows the default label.
    _soundFile.reset();
    updateAlarmSoundTextField();
}

void AlarmPanel::save() {
    Options& options = *_host.getOptions();
    // A period list with nothing chosen leaves its option unchanged. The check box state and the
    // sound file are always written, including an empty sound file.
    if (const auto seconds = OptionsGrid::chosenSeconds(_snoozeDuration))
        options.setSnoozeDelay(*seconds);
    options.setAlarmSoundEnabled(_alarmEnabled->isChecked());
    if (const auto seconds = OptionsGrid::chosenSeconds(_soundDuration))
        options.setAlarmSoundDuration(*seconds);
    if (const auto seconds = OptionsGrid::chosenSeconds(_repeatDelay))
        options.setAlarmSoundRepeatDelay(*seconds);
    options.setAlarmSound(_soundFile);
}
