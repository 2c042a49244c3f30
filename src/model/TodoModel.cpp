/*
 * Loads the data file, or its backup, through StoredFile, turns each stored record into an item,
 * and only then lists every item in the tally that getStats reads. After that, add, deleteItem and
 * move change the vector under _accessMutex, tell the change listeners once the lock is released,
 * and set the modified flag. save runs under _saveMutex: it clears the flag, writes the list to
 * XML under the access lock, and writes the file outside that lock through SafeSave.
 * _savedDocument is filled by load and passed to every save.
 */
#include "TodoModel.h"

#include "Constants.h"
#include "ExceptionHandler.h"
#include "ModelHost.h"
#include "ModelStore.h"
#include "Options.h"
#include "SafeSave.h"
#include "StoredFile.h"
#include "TodoItem.h"
#include "UserAppPreferences.h"
#include "utils/core/Failure.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <stdexcept>

// Process-wide: set by load whenever it reads the backup; only resetForTests clears it again.
std::atomic<bool> TodoModel::_hadToLoadFromBackup{false};

namespace {

QString perUserDirectory() { return UserAppPreferences::getDirectory(Constants::PERSISTANCE_APPLICATION_ID); }

// The sign is tested before the unsigned cast, because -1 cast to size_t would be a huge value;
// e.g. index 3 with size 3 throws "index 3 outside a list of 3".
void checkIndex(int index, std::size_t size) {
    if (index < 0 || std::size_t(index) >= size)
        throw std::out_of_range("index " + std::to_string(index) + " outside a list of " + std::to_string(size));
}

} // namespace

TodoModel::TodoModel(ModelHost& host, FileOps& fileOps) : _host(host), _fileOps(fileOps) { load(); }

TodoModel::~TodoModel() {
    // The lock keeps other threads from reading the list while each item is removed from this
    // model's tally.
    std::lock_guard lock(_accessMutex);
    for (const auto& item : _items)
        item->unlistFrom(_tally);
}

bool TodoModel::hasToLoadFromBackup() { return _hadToLoadFromBackup; }
// Clears this flag and StoredFile's own test state together.
void TodoModel::resetForTests() {
    _hadToLoadFromBackup = false;
    StoredFile::resetForTests();
}

QString TodoModel::dataDirectory() const {
    // An empty setting would put the file at the root of the file system: treat it as unset.
    const std::optional<QString> chosen = _host.options().getDataDirectory();
    if (chosen && !chosen->isEmpty())
        return *chosen;
    return perUserDirectory();
}

QString TodoModel::dataFilePath() const { return dataDirectory() + u'/' + MODEL_FILENAME; }
QString TodoModel::backupFilePath() { return perUserDirectory() + u'/' + BACKUP_MODEL_FILENAME; }

void TodoModel::load() {
    const QString dir = perUserDirectory();
    // The main file may sit in a chosen folder, but the backup and the kept copies always go to
    // the per-user directory.
    const StoredFile::Names names{dataFilePath(), dir + u'/' + BACKUP_MODEL_FILENAME,
                                  QStringLiteral("Cannot load data file. Trying backup. "), KEPT_STEM, dir};
    // A data folder chosen later leaves the per-user one with our file names too.
    if (QFileInfo(names.main).absolutePath() != QFileInfo(dir + u'/' + MODEL_FILENAME).absolutePath())
        StoredFile::removeLeftovers(dir + u'/' + MODEL_FILENAME);
    // fromXml replaces the whole vector. If neither file can be read, StoredFile::load throws, the
    // constructor fails, and no item is made.
    std::vector<TodoItem::Fields> stored;
    const auto source = StoredFile::load(
        names, [&stored](const QByteArray& bytes) { stored = ModelStore::fromXml(bytes); }, _savedDocument, _fileOps);
    // Only a read from the backup sets the flag; a good main file leaves an earlier true as it
    // was.
    if (source == StoredFile::Source::Backup)
        _hadToLoadFromBackup = true;
    // Items are made only from a document that was read whole.
    _items.reserve(stored.size());
    for (TodoItem::Fields& fields : stored)
        _items.push_back(TodoItem::restore(_host, std::move(fields)));
    // Counted once all are made: a failure above leaves no item pointing at this list.
    for (const auto& item : _items)
        item->listIn(_tally);
}

int TodoModel::getTrellinItemCount() const { return getSize(); }

// The shared_ptr from getItem is a temporary, so only the list keeps the returned item alive.
TrellinItem* TodoModel::getTrellinItem(int index) const { return getItem(index).get(); }

int TodoModel::getSize() const {
    std::lock_guard lock(_accessMutex);
    return int(_items.size());
}

// Returns a copy of the pointer, so the caller keeps the item alive after the lock is released.
std::shared_ptr<TodoItem> TodoModel::getItem(int index) const {
    std::lock_guard lock(_accessMutex);
    checkIndex(index, _items.size());
    return _items[std::size_t(index)];
}

int TodoModel::indexOfItem(const TodoItem* item) const {
    std::lock_guard lock(_accessMutex);
    // Compares addresses in order and returns the first match.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].get() == item)
            return int(i);
    }
    return -1;
}

void TodoModel::add(std::shared_ptr<TodoItem> item) {
    // The address is taken before the move, because item is empty afterwards.
    const TodoItem* added = item.get();
    {
        std::lock_guard lock(_accessMutex);
        _items.push_back(std::move(item));
        // If listing fails, the item is taken off again so list and tally stay in step; nothing is
        // announced and the flag is not set.
        try {
            _items.back()->listIn(_tally);
        } catch (...) {
            _items.pop_back();
            throw;
        }
    }
    fireModelChangedBy(TrellinChangeEvent::Kind::Added, added);
    modified();
}

void TodoModel::deleteItem(const std::shared_ptr<TodoItem>& item) {
    // The alarm is cancelled even when the item is not in the list.
    item->cancelAlarm();
    std::shared_ptr<TodoItem> removed; // alive until the listeners have been told
    bool gone = false;
    {
        std::lock_guard lock(_accessMutex);
        // Only the first matching entry is erased.
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it != _items.end()) {
            removed = std::move(*it);
            _items.erase(it);
            gone = removed->unlistFrom(_tally) == 0;
        }
    }
    // Nothing removed, or an item listed twice still there: the listeners look at everything.
    if (gone)
        fireModelChangedBy(TrellinChangeEvent::Kind::Removed, removed.get());
    else
        fireModelChanged();
    modified();
}

// Erase, then insert at to. E.g. A B C with move(0,2): erasing gives B C, inserting at 2 gives B C
// A. Both indices are checked before anything changes.
void TodoModel::move(int from, int to) {
    {
        std::lock_guard lock(_accessMutex);
        checkIndex(from, _items.size());
        checkIndex(to, _items.size());
        auto moving = std::move(_items[std::size_t(from)]);
        _items.erase(_items.begin() + from);
        _items.insert(_items.begin() + to, std::move(moving));
    }
    fireModelChangedBy(TrellinChangeEvent::Kind::Moved);
    modified();
}

ModelStats TodoModel::getStats() const {
    // Size and counts are read under the same lock, so they describe the same list.
    std::lock_guard lock(_accessMutex);
    const StatsTally::Counts counts = _tally.counts();
    return ModelStats(int(_items.size()), counts.completed, counts.openAlarms, counts.fired);
}

void TodoModel::stopAlarmRunnables() {
    // Each item's stop is called while the list is locked.
    std::lock_guard lock(_accessMutex);
    for (const auto& item : _items)
        item->stopAlarmRunnable();
}

void TodoModel::modified() { _modified = true; }

bool TodoModel::isModified() const { return _modified; }

void TodoModel::save() {
    std::optional<IoFailure> failure;
    std::optional<ReplacedFileFailure> keptCopy;
    {
        // Saves run one at a time; each one writes the list as it stands when the lock is won.
        std::lock_guard saving(_saveMutex);
        // Cleared first: a change made while saving marks the list again.
        _modified = false;
        // Read on every save, so a changed data folder applies from the next save on.
        const QString dir = dataDirectory();
        FileOps::makePrivatePath(dir); // a failure shows when the file is written
        const QString dataFile = dir + u'/' + MODEL_FILENAME;
        const QString backup = backupFilePath();
        QByteArray document;
        {
            std::lock_guard lock(_accessMutex);
            // The list is locked only while it is turned into XML; the disk write runs without
            // that lock.
            document = ModelStore(_items).toXml();
        }
        try {
            // SafeSave calls this with the replaced file's bytes; keepReplacedCopy may fill
            // keptCopy, which is reported after the locks are released.
            const auto keep = [&](const QByteArray& replaced) {
                StoredFile::keepReplacedCopy(replaced, dataFile, perUserDirectory(), KEPT_STEM,
                                             QStringLiteral("The list shown was saved in its place."), keptCopy);
            };
            const auto result = SafeSave::save(dataFile, backup, document, _savedDocument, keep, _fileOps);
            // A backup that could not be refreshed is only logged; the save itself still counts.
            if (result.backupProblem)
                ExceptionHandler::log(QStringLiteral("Cannot refresh the data backup. ") + *result.backupProblem);
        } catch (const IoFailure& f) {
            // Only IoFailure is caught and kept. Any other exception leaves save with the flag
            // already cleared.
            failure = f;
        }
    }
    // Reported outside the lock: the box waits for the user.
    if (keptCopy)
        ExceptionHandler::handle(*keptCopy);
    if (failure)
        ExceptionHandler::handle(*failure);
}
