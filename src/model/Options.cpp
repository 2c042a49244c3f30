/*
 * Keeps the user's settings in memory and in an XML settings file with a backup. OptionsData holds
 * the plain values: toXml writes them under an "Options" root in name order, skipping unset
 * optional texts and fonts, and fromXml starts from screen-based defaults and overwrites only the
 * fields present. Options wraps one OptionsData behind _fieldMutex, and each getter and setter is
 * one locked copy through get or set with a member pointer. loadOptions reads the file through
 * StoredFile and records what it read in _savedDocument. save holds _accessMutex while it writes a
 * snapshot through SafeSave with that record, then reports failures after releasing it.
 */
#include "Options.h"

#include "Constants.h"
#include "ExceptionHandler.h"
#include "SafeSave.h"
#include "StoredFile.h"
#include "UserAppPreferences.h"
#include "model/xml/FieldMapping.h"
#include "model/xml/XStreamWriter.h"
#include "model/xml/XmlTree.h"
#include "utils/core/Failure.h"

#include <QGuiApplication>
#include <QScreen>

// Static and atomic because the static loadOptions sets it and any thread may read it; it stays
// set until resetForTests clears it.
std::atomic<bool> Options::_hadToLoadFromBackup{false};

namespace {

const QString ROOT = QStringLiteral("Options");

void writeLeaf(XStreamWriter& w, const QString& name, const QString& value) {
    w.startNode(name);
    w.setValue(value);
    w.endNode();
}

// Writes the literal words "true" and "false"; FieldMapping::toBool reads them back on load.
void writeBool(XStreamWriter& w, const QString& name, bool value) {
    writeLeaf(w, name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void writeInt(XStreamWriter& w, const QString& name, qint64 value) { writeLeaf(w, name, QString::number(value)); }

// An unset font writes no element, so on load the optional stays empty; a font without a name
// writes only size and style.
void writeFont(XStreamWriter& w, const QString& name, const std::optional<LightweightFont>& font) {
    if (!font)
        return;
    w.startNode(name);
    if (font->name())
        writeLeaf(w, QStringLiteral("__name"), *font->name());
    writeInt(w, QStringLiteral("__size"), font->size());
    writeInt(w, QStringLiteral("__style"), font->style());
    w.endNode();
}

void writeOptionalText(XStreamWriter& w, const QString& name, const std::optional<QString>& value) {
    if (value)
        writeLeaf(w, name, *value);
}

// A missing name leaves the optional empty; a missing size or style reads as 0.
LightweightFont readFont(const XmlNode& node) {
    FieldMapping::FieldReader r(node, {QStringLiteral("__name"), QStringLiteral("__size"), QStringLiteral("__style")});
    std::optional<QString> name;
    if (auto* n = r.child(QStringLiteral("__name")))
        name = FieldMapping::toText(*n);
    int size = 0;
    int style = 0;
    if (auto* n = r.child(QStringLiteral("__size")))
        size = FieldMapping::toInt32(*n);
    if (auto* n = r.child(QStringLiteral("__style")))
        style = FieldMapping::toInt32(*n);
    return LightweightFont(name, size, style);
}

// Worked case: a stored "__frameBounds" holding only height and width gives x = 0 and y = 0, not
// the centred position the defaults would give.
FrameBounds readBounds(const XmlNode& node) {
    FieldMapping::FieldReader r(node, {QStringLiteral("height"), QStringLiteral("width"), QStringLiteral("x"), QStringLiteral("y")});
    FrameBounds b; // a nested object starts at zero, not at the defaults
    if (auto* n = r.child(QStringLiteral("height")))
        b.height = FieldMapping::toInt32(*n);
    if (auto* n = r.child(QStringLiteral("width")))
        b.width = FieldMapping::toInt32(*n);
    if (auto* n = r.child(QStringLiteral("x")))
        b.x = FieldMapping::toInt32(*n);
    if (auto* n = r.child(QStringLiteral("y")))
        b.y = FieldMapping::toInt32(*n);
    return b;
}

// Every path that load and save use is built under this folder.
QString settingsDirectory() { return UserAppPreferences::getDirectory(Constants::PERSISTANCE_APPLICATION_ID); }

} // namespace

// Integer division centres the window: on a 1920-pixel-wide screen, x is 960 minus half the
// default width, rounded down.
OptionsData::OptionsData(QSize screen) {
    _frameBounds = {screen.width() / 2 - Constants::DEFAULT_FRAME_SIZE_X / 2,
                    screen.height() / 2 - Constants::DEFAULT_FRAME_SIZE_Y / 2, Constants::DEFAULT_FRAME_SIZE_X,
                    Constants::DEFAULT_FRAME_SIZE_Y};
}

// Elements go out in name order; the frame bounds are written as a nested element with their own
// leaves, not through a helper.
QByteArray OptionsData::toXml() const {
    XStreamWriter w;
    w.startNode(ROOT);
    writeBool(w, QStringLiteral("__alarmEnabled"), _alarmEnabled);
    writeOptionalText(w, QStringLiteral("__alarmFile"), _alarmFile);
    writeInt(w, QStringLiteral("__alarmSoundDuration"), _alarmSoundDuration);
    writeInt(w, QStringLiteral("__alarmSoundRepeatDelay"), _alarmSoundRepeatDelay);
    writeBool(w, QStringLiteral("__centerTitle"), _centerTitle);
    writeOptionalText(w, QStringLiteral("__dataDirectory"), _dataDirectory);
    w.startNode(QStringLiteral("__frameBounds"));
    writeInt(w, QStringLiteral("height"), _frameBounds.height);
    writeInt(w, QStringLiteral("width"), _frameBounds.width);
    writeInt(w, QStringLiteral("x"), _frameBounds.x);
    writeInt(w, QStringLiteral("y"), _frameBounds.y);
    w.endNode();
    writeBool(w, QStringLiteral("__ignoreDeleteConfirm"), _ignoreDeleteConfirm);
    writeFont(w, QStringLiteral("__printHeaderFont"), _printHeaderFont);
    writeFont(w, QStringLiteral("__printSummaryFont"), _printSummaryFont);
    writeFont(w, QStringLiteral("__printTextFont"), _printTextFont);
    writeOptionalText(w, QStringLiteral("__printTitle"), _printTitle);
    writeInt(w, QStringLiteral("__snoozeDelay"), _snoozeDelay);
    writeBool(w, QStringLiteral("__trayInform"), _trayInform);
    writeInt(w, QStringLiteral("__windowState"), _windowState);
    writeInt(w, QStringLiteral("__windowVisible"), _windowVisible);
    w.endNode();
    return w.toBytes();
}

// The root is checked before any field, and the failure message names both the found and the
// expected root.
OptionsData OptionsData::fromXml(const QByteArray& bytes, QSize screen) {
    const XmlNode root = XmlTree::parse(bytes);
    if (root.name != ROOT)
        throw LoadFailure(QStringLiteral("Unexpected root element ") + root.name + QStringLiteral(", expected ") + ROOT);
    using namespace FieldMapping;
    FieldReader r(root, {QStringLiteral("__alarmEnabled"), QStringLiteral("__alarmFile"),
                         QStringLiteral("__alarmSoundDuration"), QStringLiteral("__alarmSoundRepeatDelay"),
                         QStringLiteral("__centerTitle"), QStringLiteral("__dataDirectory"),
                         QStringLiteral("__frameBounds"), QStringLiteral("__ignoreDeleteConfirm"),
                         QStringLiteral("__printHeaderFont"), QStringLiteral("__printSummaryFont"),
                         QStringLiteral("__printTextFont"), QStringLiteral("__printTitle"),
                         QStringLiteral("__snoozeDelay"), QStringLiteral("__trayInform"),
                         QStringLiteral("__windowState"), QStringLiteral("__windowVisible")});
    // Starts from the defaults for this screen, so a field missing from the document keeps its
    // default: a file without "__snoozeDelay" loads 900.
    OptionsData d(screen);
    if (auto* n = r.child(QStringLiteral("__alarmEnabled")))
        d._alarmEnabled = toBool(*n);
    // Only "__alarmFile" is read through toUrl; the other texts use toText.
    if (auto* n = r.child(QStringLiteral("__alarmFile")))
        d._alarmFile = toUrl(*n);
    if (auto* n = r.child(QStringLiteral("__alarmSoundDuration")))
        d._alarmSoundDuration = toInt32(*n);
    if (auto* n = r.child(QStringLiteral("__alarmSoundRepeatDelay")))
        d._alarmSoundRepeatDelay = toInt32(*n);
    if (auto* n = r.child(QStringLiteral("__centerTitle")))
        d._centerTitle = toBool(*n);
    if (auto* n = r.child(QStringLiteral("__dataDirectory")))
        d._dataDirectory = toText(*n);
    if (auto* n = r.child(QStringLiteral("__frameBounds")))
        d._frameBounds = readBounds(*n);
    if (auto* n = r.child(QStringLiteral("__ignoreDeleteConfirm")))
        d._ignoreDeleteConfirm = toBool(*n);
    if (auto* n = r.child(QStringLiteral("__printHeaderFont")))
        d._printHeaderFont = readFont(*n);
    if (auto* n = r.child(QStringLiteral("__printSummaryFont")))
        d._printSummaryFont = readFont(*n);
    if (auto* n = r.child(QStringLiteral("__printTextFont")))
        d._printTextFont = readFont(*n);
    if (auto* n = r.child(QStringLiteral("__printTitle")))
        d._printTitle = toText(*n);
    if (auto* n = r.child(QStringLiteral("__snoozeDelay")))
        d._snoozeDelay = toInt32(*n);
    if (auto* n = r.child(QStringLiteral("__trayInform")))
        d._trayInform = toBool(*n);
    if (auto* n = r.child(QStringLiteral("__windowState")))
        d._windowState = toInt32(*n);
    if (auto* n = r.child(QStringLiteral("__windowVisible")))
        d._windowVisible = toInt32(*n);
    return d;
}

Options::Options() : Options(screenSize()) {}
Options::Options(QSize screen) : _data(screen) {}
Options::Options(OptionsData data) : _data(std::move(data)) {}

// qobject_cast finds out whether a GUI application exists; without one, or without a primary
// screen, the size falls back to 1024 x 768.
QSize Options::screenSize() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            return screen->size();
    }
    return QSize(1024, 768);
}

bool Options::hasToLoadFromBackup() { return _hadToLoadFromBackup; }
void Options::resetForTests() {
    _hadToLoadFromBackup = false;
    StoredFile::resetForTests();
}

// data starts as the defaults; the lambda assigns only after fromXml returns, so a parse that
// throws leaves data as it was.
std::unique_ptr<Options> Options::loadOptions() {
    const QString dir = settingsDirectory();
    const QSize screen = screenSize();
    OptionsData data(screen);
    const StoredFile::Names names{dir + u'/' + FILENAME, dir + u'/' + BACKUP_FILENAME,
                                  QStringLiteral("Cannot load options file. Trying backup. "), KEPT_STEM, dir};
    KnownDocument known;
    const auto source = StoredFile::load(
        names, [&](const QByteArray& bytes) { data = OptionsData::fromXml(bytes, screen); }, known);
    // Only a load from the backup sets the flag; a load from the main file does not clear it.
    if (source == StoredFile::Source::Backup)
        _hadToLoadFromBackup = true;
    auto options = std::make_unique<Options>(std::move(data));
    // known was filled by StoredFile::load through its reference; save later hands it to
    // SafeSave::save.
    options->_savedDocument = known;
    return options;
}

// _accessMutex keeps one save at a time; the getters and setters take only _fieldMutex, so they go
// on during the write.
void Options::save() {
    const QString dir = settingsDirectory();
    std::optional<IoFailure> failure;
    std::optional<ReplacedFileFailure> keptCopy;
    {
        std::lock_guard lock(_accessMutex);
        // Taken under the save lock, so of two saves the later one writes the later values.
        const QByteArray bytes = snapshot().toXml();
        try {
            const QString file = dir + u'/' + FILENAME;
            // Handed to SafeSave::save; it passes the replaced bytes to keepReplacedCopy, which
            // may fill keptCopy for reporting after the lock.
            const auto keep = [&](const QByteArray& replaced) {
                StoredFile::keepReplacedCopy(replaced, file, dir, KEPT_STEM,
                                             QStringLiteral("The settings in use were saved in its place."), keptCopy);
            };
            const auto result = SafeSave::save(file, dir + u'/' + BACKUP_FILENAME, bytes, _savedDocument, keep);
            // A backup that could not be refreshed is only logged; the main save still counts as
            // done.
            if (result.backupProblem)
                ExceptionHandler::log(QStringLiteral("Cannot refresh the options backup. ") + *result.backupProblem);
        } catch (const IoFailure& f) {
            // Only IoFailure is caught and kept; any other exception leaves save at once, with the
            // lock released by its guard.
            failure = f;
        }
    }
    // Reported outside the lock: the box may wait for the user.
    if (keptCopy)
        ExceptionHandler::handle(*keptCopy);
    // The kept-copy notice is shown before the failure, so the user learns first where the
    // replaced settings went.
    if (failure)
        ExceptionHandler::handle(*failure);
}

// Copies the whole value set under one lock, so the saved document never holds a setter's change
// half made.
OptionsData Options::snapshot() const {
    std::lock_guard lock(_fieldMutex);
    return _data;
}

// Each accessor below locks _fieldMutex once and works on a copy, so values returned stay fixed
// while another thread sets new ones.
FrameBounds Options::getDefaultFrameBounds() const { return get(&OptionsData::_frameBounds); }
void Options::setDefaultFrameBounds(const FrameBounds& b) { set(&OptionsData::_frameBounds, b); }
int Options::getWindowState() const { return get(&OptionsData::_windowState); }
void Options::setWindowState(int s) { set(&OptionsData::_windowState, s); }
// Only the stored value WINDOW_VISIBLE (0) reads as visible: a stored 1, or any other number such
// as 5, reads as hidden.
bool Options::isWindowVisible() const { return get(&OptionsData::_windowVisible) == WINDOW_VISIBLE; }
void Options::setWindowVisible(bool v) { set(&OptionsData::_windowVisible, v ? WINDOW_VISIBLE : WINDOW_HIDDEN); }
std::optional<QString> Options::getDataDirectory() const { return get(&OptionsData::_dataDirectory); }
void Options::setDataDirectory(const std::optional<QString>& d) { set(&OptionsData::_dataDirectory, d); }
std::optional<QString> Options::getPrintTitle() const { return get(&OptionsData::_printTitle); }
void Options::setPrintTitle(const std::optional<QString>& t) { set(&OptionsData::_printTitle, t); }
std::optional<LightweightFont> Options::getPrintHeaderFont() const { return get(&OptionsData::_printHeaderFont); }
void Options::setPrintHeaderFont(const std::optional<LightweightFont>& f) { set(&OptionsData::_printHeaderFont, f); }
std::optional<LightweightFont> Options::getPrintSummaryFont() const { return get(&OptionsData::_printSummaryFont); }
void Options::setPrintSummaryFont(const std::optional<LightweightFont>& f) { set(&OptionsData::_printSummaryFont, f); }
std::optional<LightweightFont> Options::getPrintTextFont() const { return get(&OptionsData::_printTextFont); }
void Options::setPrintTextFont(const std::optional<LightweightFont>& f) { set(&OptionsData::_printTextFont, f); }
int Options::getSnoozeDelay() const { return get(&OptionsData::_snoozeDelay); }
void Options::setSnoozeDelay(int s) { set(&OptionsData::_snoozeDelay, s); }
int Options::getAlarmSoundDuration() const { return get(&OptionsData::_alarmSoundDuration); }
void Options::setAlarmSoundDuration(int s) { set(&OptionsData::_alarmSoundDuration, s); }
int Options::getAlarmSoundRepeatDelay() const { return get(&OptionsData::_alarmSoundRepeatDelay); }
void Options::setAlarmSoundRepeatDelay(int s) { set(&OptionsData::_alarmSoundRepeatDelay, s); }
// The alarm sound is kept in _alarmFile, which the file stores as "__alarmFile" and reads through
// toUrl.
std::optional<QString> Options::getAlarmSound() const { return get(&OptionsData::_alarmFile); }
void Options::setAlarmSound(const std::optional<QString>& u) { set(&OptionsData::_alarmFile, u); }
bool Options::getTrayInform() const { return get(&OptionsData::_trayInform); }
void Options::setTrayInform(bool b) { set(&OptionsData::_trayInform, b); }
bool Options::getIgnoreDeleteConfirm() const { return get(&OptionsData::_ignoreDeleteConfirm); }
void Options::setIgnoreDeleteConfirm(bool b) { set(&OptionsData::_ignoreDeleteConfirm, b); }
bool Options::getCenterPrintTitle() const { return get(&OptionsData::_centerTitle); }
void Options::setCenterPrintTitle(bool b) { set(&OptionsData::_centerTitle, b); }
bool Options::isAlarmSoundEnabled() const { return get(&OptionsData::_alarmEnabled); }
void Options::setAlarmSoundEnabled(bool b) { set(&OptionsData::_alarmEnabled, b); }
