#pragma once
// Puts a finished document (a printout, an export) into the file the user chose. A link is
// followed, so the document lands where the link points and the link stays. A regular file
// (or a new one) is replaced through a temporary file beside it, so a failed write leaves the
// old file as it was; a device or a pipe cannot be replaced and is written directly, and so is
// a file that may be written in a folder where no temporary file can be made (its room taken
// first, so a full disk leaves it as it was). A file or link that another account put in a
// folder others can write to is refused: the list is never written into a file another
// account can read, nor where such a link leads.
#include <QByteArray>
#include <QString>

class FileOps;

class OutputFile {
public:
    // Who may read the file written.
    enum class Permissions {
        PRIVATE, // a new file is its owner's only (0600); a replaced one keeps its mode
        USUAL,   // a new file gets what the umask allows; a replaced one keeps its mode
    };

    // Throws IoFailure("<path> (<reason>)").
    static void write(const QString& chosen, const QByteArray& bytes, FileOps& ops, Permissions permissions);
};
