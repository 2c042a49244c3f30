#pragma once
// Escapes text before it goes into HTML: & < > and " become entities; everything else
// (apostrophes, line breaks, non-ASCII characters) passes unchanged.
#include <QString>

class HTMLCharEntityMap {
public:
    static QString charToEntity(const QString& text);
};
