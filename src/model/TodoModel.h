#pragma once
// The to-do list: the ordered items the folding list shows, under the model's own lock, with
// a modified flag for the autosave thread, counts for the status bar, and the data file
// "veskal-data.xml" with its backup "veskal-data-backup.xml". Adds, deletes and moves are
// announced to the change listeners (on the GUI thread) and mark the list modified.
#include "FileOps.h"
#include "KnownDocument.h"
#include "ModelStats.h"
#include "Saveable.h"
#include "StatsTally.h"
#include "jtrellin/model/AbstractTrellinModel.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class ModelHost;
class TodoItem;

class TodoModel : public AbstractTrellinModel, public Saveable {
public:
    static inline const QString MODEL_FILENAME = QStringLiteral("veskal-data.xml");
    static inline const QString BACKUP_MODEL_FILENAME = QStringLiteral("veskal-data-backup.xml");
    // Copies of a data file that failed to load or was replaced unread: <stem>-<why>-<time>.xml.
    static inline const QString KEPT_STEM = QStringLiteral("veskal-data");

    // Loads the data file at once (see load). Throws when the data file failed and its backup
    // is malformed too; both files are then left as they are.
    explicit TodoModel(ModelHost& host, FileOps& fileOps = FileOps::system());
    // Items that outlive the list stop counting in it.
    ~TodoModel() override;

    int getTrellinItemCount() const override;
    // Throws std::out_of_range outside the list.
    TrellinItem* getTrellinItem(int index) const override;
    int getSize() const;
    // Throws std::out_of_range outside the list.
    std::shared_ptr<TodoItem> getItem(int index) const;
    // By identity; -1 when the item is not in the list.
    int indexOfItem(const TodoItem* item) const;

    // Appends the item, announces, marks modified.
    void add(std::shared_ptr<TodoItem> item);
    // Cancels the item's alarm, removes it, announces and marks modified (also when the item
    // was not in the list).
    void deleteItem(const std::shared_ptr<TodoItem>& item);
    // Moves the item at from so that it ends at index to; announces and marks modified, also
    // when from equals to. Throws std::out_of_range (changing nothing) outside the list.
    void move(int from, int to);

    // Kept up to date by the items as they change: costs the same for any length of list.
    ModelStats getStats() const;
    // Tells every item's alarm thread to stop (shut-down).
    void stopAlarmRunnables();

    // Only sets the flag; the autosave thread saves.
    void modified();
    bool isModified() const override;
    // Writes the data file, the previous one becoming the backup. I/O failures are reported
    // here; the flag is cleared first, so only a later change makes the autosave retry.
    void save() override;

    // Whether loading had to use the backup (for the start-up warning).
    static bool hasToLoadFromBackup();
    static void resetForTests();

    // The data file's path (in the data directory chosen in the settings, else the per-user
    // directory) and the backup's (always in the per-user directory).
    QString dataFilePath() const;
    static QString backupFilePath();

private:
    // Before any other thread uses the model: no lock, no announcement.
    void load();
    QString dataDirectory() const;

    ModelHost& _host;
    FileOps& _fileOps;
    mutable std::mutex _accessMutex; // the list
    // One save at a time, each writing the list as it was when its turn came. The file is
    // written outside the list's lock: a slow disk's sync must not hold up the window.
    std::mutex _saveMutex;
    KnownDocument _savedDocument; // what the data file holds as far as we know; under _saveMutex
    std::vector<std::shared_ptr<TodoItem>> _items;
    StatsTally _tally; // the counts over _items
    std::atomic<bool> _modified{false};
    static std::atomic<bool> _hadToLoadFromBackup;
};
