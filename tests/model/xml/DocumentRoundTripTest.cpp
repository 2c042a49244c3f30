// Whole documents through writer, bytes, reader and field mapping, shaped like the data and
// settings files: what is saved loads back equal, and saving it again gives the same bytes.
#include "model/xml/FieldMapping.h"
#include "model/xml/XStreamWriter.h"
#include "model/xml/XmlTree.h"
#include "utils/core/Failure.h"

#include <gtest/gtest.h>
#include <random>

using namespace FieldMapping;

namespace {

// Item holds the five fields of one stored item. The defaulted == compares all of them, so an
// absent summary (nullopt) and an empty one ("") count as different, and the round trip must keep
// them apart.
struct Item {
    qint64 alarm = 0;
    bool completed = false;
    qint64 start = 0;
    std::optional<QString> summary, text;
    bool operator==(const Item&) const = default;
};

// An absent value writes no element at all, while an empty string writes an element with empty
// text. Loading turns the first back into nullopt and the second into "", as EmptyListAndEmptyText
// checks.
void writeOptional(XStreamWriter& w, const QString& name, const std::optional<QString>& value) {
    if (value)
        w.leaf(name, *value);
}

QByteArray saveStore(const std::vector<Item>& items) {
    XStreamWriter w;
    w.startNode("ModelStore");
    w.startNode("__items");
    for (const Item& item : items) {
        w.startNode("TodoItem");
        w.addAttribute("serialization", "custom");
        w.startNode("TodoItem");
        w.startNode("default");
        w.leaf("__alarm", QString::number(item.alarm));
        w.leaf("__completed", fromBool(item.completed));
        w.leaf("__start", QString::number(item.start));
        writeOptional(w, "__summary", item.summary);
        writeOptional(w, "__text", item.text);
        w.endNode();
        w.endNode();
        w.endNode();
    }
    w.endNode();
    w.endNode();
    return w.toBytes();
}

// Each level is read through a FieldReader given the child names it allows. The LoadFailures cases
// show that an unknown or repeated child, a wrong root or a bad number throws LoadFailure rather
// than being skipped. A field that is missing keeps its Item default, and fields may come in any
// order.
std::vector<Item> loadStore(const QByteArray& bytes) {
    const XmlNode root = XmlTree::parse(bytes);
    requireName(root, "ModelStore");
    const FieldReader store(root, {"__items"});
    std::vector<Item> items;
    // __items may be missing, so "<ModelStore/>" loads as an empty list.
    if (const XmlNode* list = store.child("__items")) {
        // An entry with another name, such as <Item/>, makes the whole load fail.
        for (const XmlNode& entry : listEntries(*list, "TodoItem")) {
            const FieldReader r(customFields(entry, "TodoItem"),
                                {"__alarm", "__completed", "__start", "__summary", "__text"});
            Item item;
            if (auto n = r.child("__alarm"))
                item.alarm = toInt64(*n);
            if (auto n = r.child("__completed"))
                item.completed = toBool(*n);
            if (auto n = r.child("__start"))
                item.start = toInt64(*n);
            // A self-closing <__summary/> still counts as present and loads as "", not nullopt.
            if (auto n = r.child("__summary"))
                item.summary = toText(*n);
            if (auto n = r.child("__text"))
                item.text = toText(*n);
            items.push_back(item);
        }
    }
    return items;
}

struct Settings {
    // A value of 900 is kept when __snoozeDelay is absent, for example in "<Options/>".
    int snoozeDelay = 900;
    std::optional<QString> alarmFile;
    int x = 0;
};

Settings loadSettings(const QByteArray& bytes) {
    const XmlNode root = XmlTree::parse(bytes);
    requireName(root, "Options");
    const FieldReader r(root, {"__alarmFile", "__frameBounds", "__snoozeDelay"});
    Settings s;
    // A bare file name such as "bell.wav" is rejected here.
    if (auto n = r.child("__alarmFile"))
        s.alarmFile = toUrl(*n);
    if (auto n = r.child("__frameBounds")) {
        // height, width and y are accepted but ignored, and only x is kept. Any other name, such
        // as z, fails.
        const FieldReader b(*n, {"height", "width", "x", "y"});
        if (auto x = b.child("x"))
            s.x = toInt32(*x);
    }
    if (auto n = r.child("__snoozeDelay"))
        s.snoozeDelay = toInt32(*n);
    return s;
}

// Random text over all of Unicode: C0 controls, the escaped characters, the rest of the BMP
// and supplementary characters as surrogate pairs. Lone surrogates cannot be stored.
QString randomText(std::mt19937& rng) {
    const char32_t special[] = {0, u'\r', u'\n', u'\t', u'&', u'<', u'>', u'"', u'\'', u' ', 0xFEFF, 0xFFFE, 0xFFFF};
    // kind picks one of five classes with equal chance: C0 controls, the special list, printable
    // ASCII, the BMP above ASCII, and supplementary characters. length allows 0, so about 1 text
    // in 25 is empty.
    std::uniform_int_distribution<int> length(0, 24), kind(0, 4);
    QString out;
    for (int i = length(rng); i > 0; --i) {
        char32_t c = 0;
        switch (kind(rng)) {
        case 0: c = std::uniform_int_distribution<char32_t>(0, 0x1F)(rng); break;
        case 1: c = special[std::uniform_int_distribution<size_t>(0, std::size(special) - 1)(rng)]; break;
        case 2: c = std::uniform_int_distribution<char32_t>(0x20, 0x7E)(rng); break;
        case 3:
            // Draws again until the value falls outside D800–DFFF, because lone surrogates cannot
            // be stored.
            do
                c = std::uniform_int_distribution<char32_t>(0x80, 0xFFFF)(rng);
            while (c >= 0xD800 && c <= 0xDFFF);
            break;
        default: c = std::uniform_int_distribution<char32_t>(0x10000, 0x10FFFF)(rng);
        }
        // For a supplementary character, fromUcs4 yields a surrogate pair of two UTF-16 units.
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

TEST(DocumentRoundTripTest, RandomTextsSurviveSaveAndLoad) {
    // A fixed seed makes any failing document reproducible.
    std::mt19937 rng(20240607);
    // The full qint64 range reaches both extremes of toInt64.
    std::uniform_int_distribution<qint64> time(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    for (int document = 0; document < 100; ++document) {
        std::vector<Item> items(20);
        for (Item& item : items) {
            item.alarm = time(rng);
            item.completed = rng() % 2;
            item.start = time(rng);
            // A nonzero remainder happens 7 times in 8, so about one field in eight is left
            // absent.
            if (rng() % 8)
                item.summary = randomText(rng);
            if (rng() % 8)
                item.text = randomText(rng);
        }
        const QByteArray bytes = saveStore(items);
        const std::vector<Item> loaded = loadStore(bytes);
        ASSERT_EQ(loaded, items) << bytes.toStdString();
        // Saving the loaded items must give the very same bytes. This holds only if the writer is
        // deterministic and the reader changes nothing.
        ASSERT_EQ(saveStore(loaded), bytes);
    }
}

// A file as an item with pasted control characters is stored: NUL, BEL, FF, ESC and CR. A
// standard XML parser refuses it; it must load as it is and be written back unchanged.
TEST(DocumentRoundTripTest, FileWithControlCharactersLoadsAndSavesUnchanged) {
    // The file mixes raw control bytes (\a, \f, \x1b) with character references for NUL and CR.
    // Since saving must give this file back byte for byte, the writer has to make the same
    // choices, including two-space indents and no trailing newline.
    const QByteArray file("<ModelStore>\n"
                          "  <__items>\n"
                          "    <TodoItem serialization=\"custom\">\n"
                          "      <TodoItem>\n"
                          "        <default>\n"
                          "          <__alarm>0</__alarm>\n"
                          "          <__completed>false</__completed>\n"
                          "          <__start>1733998987000</__start>\n"
                          "          <__summary>nul&#x0;bel\abreak\fesc\x1b[0m</__summary>\n"
                          "          <__text>line&#x0D;\nnext</__text>\n"
                          "        </default>\n"
                          "      </TodoItem>\n"
                          "    </TodoItem>\n"
                          "  </__items>\n"
                          "</ModelStore>");
    const std::vector<Item> items = loadStore(file);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].start, 1733998987000);
    EXPECT_EQ(*items[0].summary, QString("nul") + QChar(0) + "bel\abreak\fesc\x1b[0m");
    // The raw newline after &#x0D; stays as it is, so the text reads "\r\n".
    EXPECT_EQ(*items[0].text, "line\r\nnext");
    EXPECT_EQ(saveStore(items), file);
}

TEST(DocumentRoundTripTest, EmptyListAndEmptyText) {
    // An empty list is written as a self-closing __items element.
    EXPECT_EQ(saveStore({}), "<ModelStore>\n  <__items/>\n</ModelStore>");
    EXPECT_TRUE(loadStore("<ModelStore>\n  <__items/>\n</ModelStore>").empty());
    EXPECT_TRUE(loadStore("<ModelStore/>").empty());

    Item item;
    item.text = "";
    // Empty text is written as an open and close pair, although loading also accepts the
    // self-closing form.
    EXPECT_TRUE(saveStore({item}).contains("<__text></__text>"));
    EXPECT_EQ(loadStore(saveStore({item})), std::vector<Item>{item});
}

TEST(DocumentRoundTripTest, FieldsInAnyOrderAndSelfClosingText) {
    const std::vector<Item> items = loadStore(
        "<ModelStore><__items><TodoItem serialization=\"custom\"><TodoItem><default>"
        "<__text>b</__text><__summary/><__start>7</__start><__completed>true</__completed><__alarm>-1</__alarm>"
        "</default></TodoItem></TodoItem></__items></ModelStore>");
    // The values follow member order: alarm -1, completed true, start 7, summary "", text "b".
    Item expected{-1, true, 7, QString(""), QString("b")};
    EXPECT_EQ(items, std::vector<Item>{expected});
}

// Every case makes the whole load fail, which sends the caller to its backup.
TEST(DocumentRoundTripTest, LoadFailures) {
    const auto settings = [](const QByteArray& inner) { return "<Options>" + inner + "</Options>"; };
    // The cases are a wrong root, an unknown field, an unknown field nested in another, a repeated
    // field, non-digits, int32 overflow, a leading space, empty text, a bare file name, an
    // undefined entity, a mismatched end tag and a cut-off document.
    const QByteArray badSettings[] = {
        "<Settings><__snoozeDelay>5</__snoozeDelay></Settings>",
        settings("<__colour>red</__colour>"),
        settings("<__frameBounds><x>1</x><z>2</z></__frameBounds>"),
        settings("<__snoozeDelay>5</__snoozeDelay><__snoozeDelay>5</__snoozeDelay>"),
        settings("<__snoozeDelay>abc</__snoozeDelay>"),
        settings("<__snoozeDelay>2147483648</__snoozeDelay>"),
        settings("<__snoozeDelay> 5</__snoozeDelay>"),
        settings("<__snoozeDelay/>"),
        settings("<__alarmFile>bell.wav</__alarmFile>"),
        settings("<__snoozeDelay>&nbsp;5</__snoozeDelay>"),
        settings("<__snoozeDelay>5</__snoozeDlay>"),
        "<Options><__snoozeDelay>5</__snoo",
    };
    for (const QByteArray& c : badSettings)
        EXPECT_THROW(loadSettings(c), LoadFailure) << c.toStdString();
    EXPECT_EQ(loadSettings(settings("<__snoozeDelay>-2147483648</__snoozeDelay>")).snoozeDelay, -2147483648LL);
    EXPECT_EQ(loadSettings(settings("<__frameBounds><x>5</x></__frameBounds>")).x, 5);
    // An empty Options element leaves every default in place.
    EXPECT_EQ(loadSettings("<Options/>").snoozeDelay, 900);

    const auto item = [](const QByteArray& fields) {
        return "<ModelStore><__items><TodoItem serialization=\"custom\"><TodoItem><default>" + fields
               + "</default></TodoItem></TodoItem></__items></ModelStore>";
    };
    // The cases are an unknown field, a fraction, one past the qint64 maximum, an entry with the
    // wrong name and a repeated __items.
    const QByteArray badData[] = {
        item("<__alarm>0</__alarm><__colour>red</__colour>"),
        item("<__alarm>1.5</__alarm>"),
        item("<__start>9223372036854775808</__start>"),
        "<ModelStore><__items><Item/></__items></ModelStore>",
        "<ModelStore><__items/><__items/></ModelStore>",
    };
    for (const QByteArray& c : badData)
        EXPECT_THROW(loadStore(c), LoadFailure) << c.toStdString();
    // The qint64 maximum still loads, so the overflow case above fails by exactly one.
    EXPECT_EQ(loadStore(item("<__start>9223372036854775807</__start>"))[0].start,
              std::numeric_limits<qint64>::max());
}

} // namespace
