#pragma once
// The document a stored file is known to hold: the one the program last read from it whole or
// wrote to it. Only a file that still holds it may become the backup: one that failed to
// load, one that was never loaded (in a data folder chosen since) or one that someone else put
// in its place would push the last good copy out. Kept as a digest, so a large list is not
// held twice; its owner's save lock guards it.
#include <QByteArray>

class KnownDocument {
public:
    void remember(const QByteArray& bytes);
    void forget();
    bool isEmpty() const { return _digest.isEmpty(); }
    // Whether the bytes are the known document.
    bool holds(const QByteArray& bytes) const;

private:
    static QByteArray digest(const QByteArray& bytes);

    QByteArray _digest; // empty: nothing is known
    qsizetype _size = 0;
};
