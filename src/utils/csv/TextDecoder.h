#pragma once
// Turns the bytes of a text file of unknown origin into text: a byte-order mark decides
// (UTF-8, UTF-16 LE/BE) and is dropped; otherwise bytes that are valid UTF-8 are read as
// UTF-8, and anything else as Windows-1252, the code page Windows programs write.
#include <QByteArray>
#include <QString>

class TextDecoder {
public:
    static QString decode(const QByteArray& bytes);
    // Windows-1252; the five bytes it leaves undefined map to the control characters of the
    // same value, as Windows itself reads them.
    static QString decodeWindows1252(const QByteArray& bytes);
};
