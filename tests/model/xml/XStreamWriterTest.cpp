// The writer's output is compared byte for byte with documents laid out by hand.
#include "model/xml/XStreamWriter.h"

#include "../OptionsSamples.h"

#include <gtest/gtest.h>

namespace {

// Writes the bounds element with its four children in the order height, width, x, y, matching the
// samples.
void bounds(XStreamWriter& w, int h, int wd, int x, int y) {
    w.startNode("__frameBounds");
    w.leaf("height", QString::number(h));
    w.leaf("width", QString::number(wd));
    w.leaf("x", QString::number(x));
    w.leaf("y", QString::number(y));
    w.endNode();
}

// A null name leaves the name child out entirely, as the summary font in the full document shows.
void font(XStreamWriter& w, const QString& element, const QString* name, int size, int style) {
    w.startNode(element);
    if (name)
        w.leaf("__name", *name);
    w.leaf("__size", QString::number(size));
    w.leaf("__style", QString::number(style));
    w.endNode();
}

// The output is compared byte for byte, so the calls must follow the sample's element order
// exactly.
TEST(XStreamWriterTest, DefaultSettingsDocument) {
    XStreamWriter w;
    w.startNode("Options");
    w.leaf("__alarmEnabled", "true");
    w.leaf("__alarmSoundDuration", "60");
    w.leaf("__alarmSoundRepeatDelay", "600");
    w.leaf("__centerTitle", "false");
    bounds(w, 400, 260, 382, 184);
    w.leaf("__ignoreDeleteConfirm", "false");
    w.leaf("__snoozeDelay", "900");
    w.leaf("__trayInform", "true");
    w.leaf("__windowState", "0");
    w.leaf("__windowVisible", "0");
    w.endNode();
    // The expected bytes come from a sample in OptionsSamples.h.
    EXPECT_EQ(w.toBytes(), DEFAULT_1024);
}

TEST(XStreamWriterTest, FullSettingsDocument) {
    const QString serif = "Serif", mono = "Monospaced";
    XStreamWriter w;
    w.startNode("Options");
    w.leaf("__alarmEnabled", "false");
    w.leaf("__alarmFile", "file:/home/pat/veskal-files/bell.wav");
    w.leaf("__alarmSoundDuration", "0");
    w.leaf("__alarmSoundRepeatDelay", "300");
    w.leaf("__centerTitle", "true");
    w.leaf("__dataDirectory", "/home/pat/veskal-files");
    bounds(w, 512, 300, -4, 20);
    w.leaf("__ignoreDeleteConfirm", "true");
    font(w, "__printHeaderFont", &serif, 14, 1);
    font(w, "__printSummaryFont", nullptr, 12, 3);
    font(w, "__printTextFont", &mono, 10, 0);
    // The quotes, ampersand and angle brackets in this value must appear escaped in the sample.
    w.leaf("__printTitle", "Ann's \"Work\" & Home <2025>");
    w.leaf("__snoozeDelay", "3600");
    w.leaf("__trayInform", "false");
    w.leaf("__windowState", "1");
    w.leaf("__windowVisible", "1");
    w.endNode();
    EXPECT_EQ(w.toBytes(), FULL);
}

// The data file's shape: a list of items in the custom form, a multi-line text whose
// continuation lines start at column 0, and an empty text as start tag plus end tag.
TEST(XStreamWriterTest, DataDocumentWithCustomFormItems) {
    XStreamWriter w;
    w.startNode("ModelStore");
    w.startNode("__items");
    for (const QString& text : {QStringLiteral("first line\nsecond line"), QString()}) {
        w.startNode("TodoItem");
        // The attribute is added right after startNode, before any child or value. MisuseIsRefused
        // shows that adding one after a value throws.
        w.addAttribute("serialization", "custom");
        w.startNode("TodoItem");
        w.startNode("default");
        w.leaf("__alarm", "0");
        w.leaf("__completed", "false");
        w.leaf("__start", "1700000000000");
        w.leaf("__summary", "Call Bo");
        // The second item's empty text must come out as a start tag plus an end tag. An element
        // that gets neither children nor a value self-closes instead.
        w.leaf("__text", text);
        w.endNode();
        w.endNode();
        w.endNode();
    }
    w.endNode();
    w.endNode();
    const QByteArray item1 = "    <TodoItem serialization=\"custom\">\n"
                             "      <TodoItem>\n"
                             "        <default>\n"
                             "          <__alarm>0</__alarm>\n"
                             "          <__completed>false</__completed>\n"
                             "          <__start>1700000000000</__start>\n"
                             "          <__summary>Call Bo</__summary>\n";
    const QByteArray item2 = "        </default>\n"
                             "      </TodoItem>\n"
                             "    </TodoItem>\n";
    // The expected bytes show two spaces of indentation per level and no newline after the root's
    // end tag. The multi-line text keeps its embedded newline with no indentation added.
    EXPECT_EQ(w.toBytes(), "<ModelStore>\n  <__items>\n" + item1
                               + "          <__text>first line\nsecond line</__text>\n" + item2 + item1
                               + "          <__text></__text>\n" + item2 + "  </__items>\n</ModelStore>");
}

TEST(XStreamWriterTest, EmptyListIsSelfClosing) {
    XStreamWriter w;
    w.startNode("ModelStore");
    w.startNode("__items");
    w.endNode();
    w.endNode();
    // text() gives the document as a QString. A node with neither children nor value is written as
    // a self-closing tag, at any depth.
    EXPECT_EQ(w.text(), "<ModelStore>\n  <__items/>\n</ModelStore>");

    XStreamWriter lone;
    lone.startNode("Options");
    lone.endNode();
    EXPECT_EQ(lone.text(), "<Options/>");
}

TEST(XStreamWriterTest, EscapingTable) {
    // Quotes and apostrophes are escaped even in element text, and a carriage return or NUL
    // becomes a character reference. Newline, tab and the other control characters pass through
    // raw.
    const struct {
        QString raw;
        QString written;
    } cases[] = {
        {"&", "&amp;"},
        {"<", "&lt;"},
        {">", "&gt;"},
        {"\"", "&quot;"},
        {"'", "&apos;"},
        {"\r", "&#x0D;"},
        {QString(QChar(0)), "&#x0;"},
        {"\n", "\n"},
        {"\t", "\t"},
        {QString(QChar(7)) + QChar(0x1B) + QChar(0x1F), QString(QChar(7)) + QChar(0x1B) + QChar(0x1F)},
        {"a<b&'c>", "a&lt;b&amp;&apos;c&gt;"},
        {"line\r\nnext", "line&#x0D;\nnext"},
        {QString::fromUtf8("Grüße €"), QString::fromUtf8("Grüße €")},
    };
    // A fresh writer for each row and each form, so one row's output cannot carry into the next.
    for (const auto& c : cases) {
        XStreamWriter w;
        w.leaf("s", c.raw);
        EXPECT_EQ(w.text(), "<s>" + c.written + "</s>") << c.raw.toStdString();
        // Attribute values use the same table.
        XStreamWriter a;
        a.startNode("e");
        a.addAttribute("k", c.raw);
        a.endNode();
        EXPECT_EQ(a.text(), "<e k=\"" + c.written + "\"/>") << c.raw.toStdString();
    }
}

TEST(XStreamWriterTest, EncodesUtf8WithoutBomAndReplacesLoneSurrogates) {
    XStreamWriter w;
    QString value = QString::fromUtf8("é\xF0\x9F\x98\x80");  // é and U+1F600 (a surrogate pair)
    value += QChar(0xD800);                                   // lone high surrogate
    value += u'x';
    value += QChar(0xDC00);  // lone low surrogate
    w.leaf("s", value);
    // The valid pair is encoded as four bytes. Each lone surrogate, high or low, becomes the same
    // three-byte sequence, and no byte order mark precedes the document.
    EXPECT_EQ(w.toBytes(), QByteArray("<s>\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBDx\xEF\xBF\xBD</s>"));
}

TEST(XStreamWriterTest, MisuseIsRefused) {
    XStreamWriter w;
    // Ending a node with none open, and adding an attribute after the value is set, both throw
    // std::logic_error.
    EXPECT_THROW(w.endNode(), std::logic_error);
    w.startNode("a");
    w.setValue("v");
    EXPECT_THROW(w.addAttribute("k", "v"), std::logic_error);
}

} // namespace
