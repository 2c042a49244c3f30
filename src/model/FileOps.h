#pragma once
// The file operations a safe save needs, one virtual call per step, so tests can make any
// single step fail. Every operation throws IoFailure("<path> (<reason>)") when it fails; a
// temporary file's failures name the file it stands in for, the one the user knows.
//
// The files hold a private to-do list: everything written here is readable by its owner only
// (0600), and folders made here are 0700. Existing folders keep their modes.
#include <QByteArray>
#include <QString>

class FileOps {
public:
    struct TempFile {
        int fd = -1;
        QString path;
        QString target; // the file it will replace; named in failures (path when empty)
        const QString& shownPath() const { return target.isEmpty() ? path : target; }
    };

    static constexpr unsigned FILE_MODE = 0600;
    static constexpr unsigned FOLDER_MODE = 0700;

    virtual ~FileOps() = default;

    // A new, empty file ".<name>.tmp-<random>" beside nearPath, mode 0600, open for writing.
    virtual TempFile createTemp(const QString& nearPath);
    virtual void write(const TempFile& file, const QByteArray& bytes);
    virtual void sync(const TempFile& file);
    virtual void close(TempFile& file);
    // Only a regular file is read: a FIFO, a device or a folder fails at once instead of
    // blocking.
    virtual QByteArray readAll(const QString& path);
    // Replaces `to` atomically (same file system only).
    virtual void rename(const QString& from, const QString& to);
    // Only a missing path counts as success.
    virtual void remove(const QString& path);
    // True for anything at the path (links followed), a folder included.
    virtual bool exists(const QString& path);
    // Makes the folder's entries (renames, new files) durable.
    virtual void syncDirectory(const QString& directory);

    // The real file system.
    static FileOps& system();

    // Reads a regular file whole (as readAll does on the real file system).
    static QByteArray readRegularFile(const QString& path);
    // Makes the folder and its missing parents, each new one 0700; existing ones are left as
    // they are. False when the folder is not there afterwards.
    static bool makePrivatePath(const QString& folder);
    // Whether a temporary file name is one createTemp makes for a file of that name.
    static bool isTempNameFor(const QString& tempName, const QString& fileName);
};
