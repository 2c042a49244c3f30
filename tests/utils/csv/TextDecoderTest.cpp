#include "utils/csv/TextDecoder.h"

#include <gtest/gtest.h>

TEST(TextDecoderTest, ReadsUtf8AndFallsBackToWindows1252) {
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9 \xE2\x98\x95", QString::fromUtf8("Café ☕")},
        {"\xEF\xBB\xBFSubject,Notes", "Subject,Notes"},              // UTF-8 byte-order mark dropped
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", "x"},                          // and a second one with it
        {QByteArray("\xFF\xFE" "a\0\xE9\0", 6), QString::fromUtf8("aé")}, // UTF-16 LE with its mark
        {QByteArray("\xFE\xFF\0a\0\xE9", 6), QString::fromUtf8("aé")},    // UTF-16 BE
        {"\x80 \x96 \xE9 \x9F", QString::fromUtf8("€ – é Ÿ")},       // Windows-1252
        {"caf\xE9", QString::fromUtf8("café")},                      // cut-off UTF-8 at the end is not UTF-8
        {"ok \xC3\xA9 then \xE9", QString::fromUtf8("ok Ã© then é")}, // one bad byte decides for the whole file
        {"\x81\x8D\x8F\x90\x9D", QString(QChar(0x81)) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D)},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextDecoder::decode(c.bytes), c.text) << c.bytes.toHex().toStdString();
}
