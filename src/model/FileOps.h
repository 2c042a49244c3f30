#pragma once
// The file operations a safe save needs, one virtual call per step, so tests can make any
// single step fail. Every operation throws IoFailure("<path> (<reason>)") when it fails; a
// temporary file's failures name the file it stands in for, the one the user knows.
//
// The files hold a private to-do list: everything written here is readable by its owner only
// (0600), and folders made here are 0700. Existing folders keep their modes.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct passwd;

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
    // Larger files are not read: nothing the program reads (its lists, imports) comes near it,
    // and memory would run out first.
    static constexpr qint64 MAX_READ_SIZE = qint64(1) << 30;
    // The longest file name Linux file systems take, in bytes.
    static constexpr int NAME_MAX_BYTES = 255;

    virtual ~FileOps() = default;

    // A new, empty file ".<name>.tmp-<random>" beside nearPath, open for writing, with exactly
    // this mode (0600 unless the caller writes a file meant for others too). A long name is
    // cut in the temporary name, so that stays within the file system's limit whenever the
    // name itself does.
    virtual TempFile createTemp(const QString& nearPath, unsigned mode = FILE_MODE);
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

    // The folder a path names a file in, as written, with its last slash ("" for a bare name).
    // Never tidied as text: after a linked folder, ".." leads where that link leads.
    static QString folderPart(const QString& path);
    // The same for a path in the system's bytes, "." for a bare name.
    static QByteArray folderOf(const QByteArray& path);
    // "<path> (<the system's text for the error number>)", the wording of every file failure.
    static QString errnoMessage(const QString& path, int error);
    // Reads a regular file whole (as readAll does on the real file system). A file larger
    // than MAX_READ_SIZE is refused, "<path> (File too large to read)".
    static QByteArray readRegularFile(const QString& path);
    // Reads a stored file like readRegularFile. In a folder that other accounts can write to,
    // a file there, or a link at its name, that belongs to another account is refused: it may
    // have been put there for this program to read, and to save its list over. Root's files
    // are trusted like the user's own (root can change them all anyway), and in the user's own
    // folder a file loads whoever owns it. Where the file system does not record this
    // machine's accounts (FUSE, network shares, FAT-like disks) owners mean nothing and
    // nothing is refused for them.
    QByteArray readStoredFile(const QString& path);
    // Whether readStoredFile refuses what is at the path itself (a link, even one that leads
    // nowhere, is not followed).
    bool isForeign(const QString& path);
    // "<path> (Belongs to another account, …)", the failure of a file readStoredFile refuses.
    static QString foreignMessage(const QString& path);
    // Whether accounts other than this one can add or replace entries in the folder (the
    // system's bytes): it is writable by all, or by a group that is not this account's alone,
    // or through its access list by another account or such a group, or it belongs to another
    // account (root aside, which can change anything anyway). Links are followed.
    bool othersCanWriteTo(const QByteArray& folder);
    // Whether a file or link of that owner, in that folder, is refused as readStoredFile
    // refuses it: another account's, in a folder others can write to, on a file system that
    // records this machine's accounts.
    bool isAnotherAccountsIn(unsigned owner, const QByteArray& folder);
    // Whether an account other than uid has gid as its primary group, among the accounts
    // `next` hands out one by one (null at the end). Such an account is in the group without
    // being listed as its member.
    static bool anotherAccountHasPrimaryGroup(unsigned gid, unsigned uid, const std::function<const passwd*()>& next);
    // The extended attributes holding a file's access list, and the one a folder hands down
    // to new files.
    static constexpr const char* ACCESS_LIST = "system.posix_acl_access";
    static constexpr const char* DEFAULT_ACCESS_LIST = "system.posix_acl_default";
    // The raw access list of a path (links followed), or another such attribute: empty when
    // it has none or its file system keeps none, nothing when it cannot be read.
    static std::optional<QByteArray> accessListOf(const QByteArray& path, const char* attribute = ACCESS_LIST);
    // An entry of a raw access list, and its kinds.
    struct AccessEntry {
        enum Tag : quint16 { OWNER = 0x01, USER = 0x02, OWNING_GROUP = 0x04, GROUP = 0x08, MASK = 0x10, OTHERS = 0x20 };
        quint16 tag;
        quint16 permissions; // 4 read, 2 write, 1 execute
        quint32 id;          // of a named user or group
    };
    // The entries of a raw access list, in the kernel's form: a 4-byte version, then 8 bytes an
    // entry (tag, permissions, id), in the machine's byte order.
    static std::vector<AccessEntry> entriesOf(const QByteArray& acl);
    // Whether a folder's raw access list (system.posix_acl_access; empty: none) lets an
    // account other than uid (and root) write, or a group that is not uid's alone.
    static bool accessListLetsOthersWrite(const QByteArray& acl, unsigned uid,
                                          const std::function<bool(unsigned gid, unsigned uid)>& isPrivateGroup);
    // Makes the folder and its missing parents, each new one 0700; existing ones are left as
    // they are. False when the folder is not there afterwards; `error` then holds why.
    static bool makePrivatePath(const QString& folder, int* error = nullptr);
    // Whether files on a file system of this kind (statfs's f_type) belong to accounts of this
    // machine. Not so on FUSE, network and FAT-like file systems: there every file shows as
    // the mounting account's, or as an id from another machine.
    static bool recordsLocalOwners(long fileSystemType);
    // The same for the file system an open file or folder is on; an unknown one records them.
    bool ownersAreLocalAt(int fd);
    // Whether a temporary file name is one createTemp makes for a file of that name.
    static bool isTempNameFor(const QString& tempName, const QString& fileName);

protected:
    // The account this program runs as (a test may pose as another).
    virtual unsigned userId();
    // Sets the mode of an open file: 0, or the errno of the failure (some file systems
    // refuse any mode change).
    virtual int changeMode(int fd, unsigned mode);
    // The kind of file system the open file or folder is on (statfs's f_type); none when it
    // cannot be told.
    virtual std::optional<long> fileSystemType(int fd);

private:
    // Reads a regular file whole; with ownerChecked, a file of another account is refused
    // where its file system records this machine's accounts.
    QByteArray readRegular(const QString& path, bool ownerChecked);
    // Whether the owner check applies to files in the folder: others can write to it and its
    // file system records this machine's accounts.
    bool ownersMatterIn(const QByteArray& folder);
    // Neither this account nor root.
    bool isOtherAccount(unsigned uid);
};
