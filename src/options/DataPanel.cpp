/*
 * Builds the Data page from the settings and keeps the chosen directory in _dataFile, where none
 * stands for the per-user directory. The Browse and Default buttons change only _dataFile and its
 * read-only field. Browse opens the injected directory chooser, takes any directory chosen, then
 * tests it by creating a temporary file and warns if that fails. save writes the directory and the
 * inverted confirm box into Options.
 */
#include "DataPanel.h"

#include "OptionsGrid.h"
#include "actions/CommandHost.h"
#include "app/Prompts.h"
#include "model/Options.h"
#include "utils/DialogUtils.h"
#include "utils/core/Nls.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryFile>

namespace {

// Looks a text up in the Nls table by its Latin-1 key.
QString text(const Nls& nls, const char* key) { return nls.get(QString::fromLatin1(key)); }

} // namespace

DataPanel::DataPanel(CommandHost& host, OptionsChoosers::FileChooser chooseDirectory, QWidget* owner)
    : Panel(owner), _host(host), _chooseDirectory(std::move(chooseDirectory)) {
    const Nls& nls = host.getNls();
    const Options& options = *host.getOptions();
    // The page's own copy; until save, edits change only this.
    _dataFile = options.getDataDirectory();
    // An empty setting (an empty element in the settings file) is the per-user directory, as
    // the list takes it.
    if (_dataFile && _dataFile->isEmpty())
        _dataFile.reset();
    const int P = OptionsGrid::PREFERRED;

    QGroupBox* location = DialogUtils::groupBox(text(nls, "options-dialog-location-title"));
    // Rows: the field in row 0, an 8-pixel spacer, the buttons in row 2.
    QGridLayout* locationGrid = OptionsGrid::group(location, {P, 8, P});
    OptionsGrid::addLabel(locationGrid, 0, text(nls, "options-dialog-location-file"));
    _dataFileTextField = OptionsGrid::displayField(location);
    OptionsGrid::add(locationGrid, _dataFileTextField, 0, 1, 4);
    _browseDataFile = new QPushButton(text(nls, "options-dialog-location-browse"), location);
    connect(_browseDataFile, &QPushButton::clicked, this, [this] { browseDataFile(); });
    OptionsGrid::add(locationGrid, _browseDataFile, 2, 1, 1);
    _setDefaultDataFile = new QPushButton(text(nls, "options-dialog-location-default-button"), location);
    connect(_setDefaultDataFile, &QPushButton::clicked, this, [this] { setDefaultDataFile(); });
    OptionsGrid::add(locationGrid, _setDefaultDataFile, 2, 3, 3);
    updateDataFileTextField();

    QGroupBox* deletion = DialogUtils::groupBox(text(nls, "options-dialog-deleteconfirm-title"));
    QGridLayout* deletionGrid = OptionsGrid::group(deletion, {P});
    _confirmDelete = new QCheckBox(text(nls, "options-dialog-deleteconfirm"), deletion);
    // The box shows "ask first", the opposite of the stored ignore flag: ignore = true shows
    // unchecked, and save inverts it back.
    _confirmDelete->setChecked(!options.getIgnoreDeleteConfirm());
    OptionsGrid::add(deletionGrid, _confirmDelete, 0, 0, 4);

    // Called last, because it measures the widgets already placed in both groups.
    OptionsGrid::buildPage(this, location, deletion);
}

QString DataPanel::getTitle() const { return text(_host.getNls(), "options-dialog-data"); }

void DataPanel::updateDataFileTextField() {
    // Native separators are for display only; _dataFile keeps the path as chosen.
    _dataFileTextField->setText(_dataFile ? QDir::toNativeSeparators(*_dataFile)
                                          : text(_host.getNls(), "options-dialog-location-default-file"));
}

bool DataPanel::isWritableDirectory(const QString& path) {
    if (!QFileInfo(path).isDir())
        return false;
    // QTemporaryFile swaps the trailing XXXXXX for a unique sequence, so the probe never clashes
    // with a file already there.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".veskal-XXXXXX")));
    // Opening creates the file, which is the test itself.
    return probe.open(); // removed again when the probe goes
}

void DataPanel::browseDataFile() {
    const Nls& nls = _host.getNls();
    FileChoice choice;
    choice.title = text(nls, "options-dialog-location-file");
    choice.approveText = text(nls, "browse-directory-ok");
    // The saved directory may no longer exist, so the chooser opens in its nearest existing
    // parent.
    choice.directory = _dataFile ? OptionsChoosers::nearestFolder(*_dataFile) : QDir::homePath();
    choice.directoriesOnly = true;
    const std::optional<QString> chosen = _chooseDirectory(_host.mainWindow(), choice);
    // Cancel leaves the choice and the field as they were.
    if (!chosen)
        return;
    _dataFile = chosen;
    updateDataFileTextField();
    // The check runs after the directory is taken, so failing it only warns.
    if (!isWritableDirectory(*chosen))
        _host.prompts().message(_host.mainWindow(), choice.title,
                                nls.format(QStringLiteral("options-dialog-location-not-writable"),
                                           {QDir::toNativeSeparators(*chosen)}),
                                Prompts::Kind::Warning);
}

void DataPanel::setDefaultDataFile() {
    // None is stored as is by save and means the per-user directory.
    _dataFile.reset();
    updateDataFileTextField();
}

void DataPanel::save() {
    Options& options = *_host.getOptions();
    // Only the setter runs here; the dialog writes the settings file once after every page has
    // saved.
    options.setDataDirectory(_dataFile);
    options.setIgnoreDeleteConfirm(!_confirmDelete->isChecked());
}
