#pragma once
// The file operations a safe save needs, one virtual call per step, so tests can make any
// single step fail. Every operation throws IoFailure("<path> (<reason>)") when it fails.
#include <QByteArray>
#include <QString>

class FileOps {
public:
    struct TempFile {
        int fd = -1;
        QString path;
    };

    virtual ~FileOps() = default;

    // A new, empty file with a unique name in the folder of nearPath, open for writing.
    virtual TempFile createTemp(const QString& nearPath);
    virtual void write(const TempFile& file, const QByteArray& bytes);
    virtual void sync(const TempFile& file);
    virtual void close(TempFile& file);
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
};
