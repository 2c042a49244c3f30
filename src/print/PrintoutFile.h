#pragma once
// Puts a finished printout into the file the user chose. A link is followed, so the printout
// lands where the link points and the link stays. A regular file (or a new one) is replaced
// through a temporary file beside it, so a failed write leaves the old file as it was; a
// device or a pipe cannot be replaced and is written directly.
#include <QByteArray>
#include <QString>

class FileOps;

class PrintoutFile {
public:
    // Throws IoFailure("<path> (<reason>)").
    static void write(const QString& chosen, const QByteArray& bytes, FileOps& ops);
};
