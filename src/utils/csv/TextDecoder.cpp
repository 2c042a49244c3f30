/*
 * Turns raw file bytes into text. decode picks a decoder from a byte-order mark, tries strict
 * UTF-8 when there is none, and falls back on decodeWindows1252 when that fails. Every branch ends
 * with the same check that drops one leading U+FEFF.
 */
#include "TextDecoder.h"

#include <QStringDecoder>
#include <array>

namespace {

// 0x80..0x9F; the rest of the code page is ISO 8859-1.
constexpr std::array<char16_t, 32> WINDOWS_1252_HIGH = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The size check comes first, so bytes shorter than the prefix are never indexed; empty bytes
// match no prefix.
bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> prefix) {
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char b : prefix)
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    return true;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QString TextDecoder::decodeWindows1252(const QByteArray& bytes) {
    // One character per byte, so the uninitialized text is fully overwritten by the loop below.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // Bytes 0x80..0x9F come from the table, every other byte keeps its own value as the code
    // point, so byte 0x41 gives U+0041.
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b <= 0x9F ? WINDOWS_1252_HIGH[b - 0x80] : char16_t(b));
    }
    return text;
}

QString TextDecoder::decode(const QByteArray& bytes) {
    QString text;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        text = decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    } else if (startsWith(bytes, {0xFF, 0xFE})) {
        text = decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    } else if (startsWith(bytes, {0xFE, 0xFF})) {
        text = decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    } else {
        // Stateless, so a sequence cut off at the end counts as an error too.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // Empty bytes decode to an empty text without error.
        text = utf8.decode(bytes);
        // The fallback starts again from the whole byte array, so nothing of the failed UTF-8
        // attempt is kept.
        if (utf8.hasError())
            return decodeWindows1252(bytes);
    }
    // Only the first character is checked, so at most one mark is removed.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
