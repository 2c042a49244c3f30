/*
 * Keeps only a SHA-256 digest and a size; holds compares the size first, so only bytes of the
 * known length are hashed.
 */
#include "KnownDocument.h"

#include <QCryptographicHash>

QByteArray KnownDocument::digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

void KnownDocument::remember(const QByteArray& bytes) {
    _digest = digest(bytes);
    _size = bytes.size();
}

void KnownDocument::forget() {
    _digest.clear();
    _size = 0;
}

bool KnownDocument::holds(const QByteArray& bytes) const {
    // An empty digest means nothing is known, so after forget() no bytes match, not even empty
    // ones.
    return !_digest.isEmpty() && bytes.size() == _size && digest(bytes) == _digest;
}
