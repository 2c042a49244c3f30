/*
 * Checks how field names map to element names and back, how leaf values are parsed (integers,
 * booleans, text, URLs), and the structural helpers that read an object's fields, list entries and
 * custom-form entries. Inputs come from a bare node built in code or from XmlTree::parse. Every
 * refusal is expected as a LoadFailure. Table-driven cases pair each input with its expected
 * result, so one loop checks both directions or both integer widths.
 */
#include "model/xml/FieldMapping.h"
#include "model/xml/XmlTree.h"
#include "utils/core/Failure.h"

#include <gtest/gtest.h>

using namespace FieldMapping;

namespace {

// Builds a childless node without parsing, so the converters see text exactly as given, including
// blanks, empty text and characters the parser would otherwise change.
XmlNode leaf(const QString& text) {
    XmlNode n;
    n.name = "v";
    n.text = text;
    return n;
}

// Goes through the real reader, for cases where children, attributes or stray text matter.
XmlNode doc(const char* xml) { return XmlTree::parse(QByteArray(xml)); }

TEST(FieldMappingTest, ElementNamesDoubleUnderscoresAndSpellDollars) {
    // Each pair is checked in both directions, so the mapping must be reversible. Underscores are
    // doubled and each dollar becomes _DOLLAR_. For example, "_$" gives "__" plus "_DOLLAR_",
    // which is "___DOLLAR_", and fieldName must split that back into "_$".
    const std::pair<QString, QString> cases[] = {
        {"_alarm", "__alarm"},
        {"_frameBounds", "__frameBounds"},
        {"x", "x"},
        {"a_b_", "a__b__"},
        {"this$0", "this_DOLLAR_0"},
        {"_$", "___DOLLAR_"},
        {"_DOLLAR_", "__DOLLAR__"},
        {"$$", "_DOLLAR__DOLLAR_"},
    };
    for (const auto& [field, element] : cases) {
        EXPECT_EQ(elementName(field), element);
        EXPECT_EQ(fieldName(element), field);
    }
}

TEST(FieldMappingTest, Integers) {
    // An empty optional means the text must be refused at that width. The rows bracket each range:
    // 2147483647 fits 32 bits, 2147483648 fits only 64, and 9223372036854775808 fits neither.
    const struct {
        QString text;
        std::optional<qint64> int32, int64;
    } cases[] = {
        {"0", 0, 0},
        {"900", 900, 900},
        {"-4", -4, -4},
        {"+7", 7, 7},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", -2147483648LL, -2147483648LL},
        {"2147483648", std::nullopt, 2147483648LL},
        {"-2147483649", std::nullopt, -2147483649LL},
        {"9223372036854775807", std::nullopt, std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::nullopt, std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"-9223372036854775809", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt},
        {"5 ", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {QString::fromUtf8("٣"), std::nullopt, std::nullopt},  // a non-ASCII digit
    };
    // Both widths are tried on every row, so a value toInt32 refuses is still shown to parse as
    // 64-bit wherever the table says so.
    for (const auto& c : cases) {
        if (c.int32)
            EXPECT_EQ(toInt32(leaf(c.text)), *c.int32) << c.text.toStdString();
        else
            EXPECT_THROW(toInt32(leaf(c.text)), LoadFailure) << c.text.toStdString();
        if (c.int64)
            EXPECT_EQ(toInt64(leaf(c.text)), *c.int64) << c.text.toStdString();
        else
            EXPECT_THROW(toInt64(leaf(c.text)), LoadFailure) << c.text.toStdString();
    }
}

TEST(FieldMappingTest, OnlyExactTrueIsTrue) {
    // Only the exact lowercase word counts. Case variants, padded forms, digits and empty text all
    // read as false rather than failing.
    EXPECT_TRUE(toBool(leaf("true")));
    for (const char* text : {"TRUE", "True", "1", " true", "true ", "", "false", "yes"})
        EXPECT_FALSE(toBool(leaf(text))) << text;
    EXPECT_EQ(fromBool(true), "true");
    EXPECT_EQ(fromBool(false), "false");
}

TEST(FieldMappingTest, TextIsNotTrimmed) {
    // toText keeps whitespace-only and surrounding whitespace unchanged, and an empty element
    // gives the empty string.
    EXPECT_EQ(toText(doc("<v>  </v>")), "  ");
    EXPECT_EQ(toText(doc("<v/>")), "");
    EXPECT_EQ(toText(doc("<v>\n a\tb \n</v>")), "\n a\tb \n");
}

TEST(FieldMappingTest, UrlsNeedAScheme) {
    // URLs come back as written, except that surrounding whitespace is trimmed (unlike toText).
    // The scheme must be non-empty and start with a letter, and may then hold letters, digits,
    // plus, dot and hyphen. So ":x", "1file:/x" and "fi le:/x" fail, while a space after the
    // scheme is kept.
    EXPECT_EQ(toUrl(leaf("file:/home/pat/bell.wav")), "file:/home/pat/bell.wav");
    EXPECT_EQ(toUrl(leaf("file:///home/pat/bell.wav")), "file:///home/pat/bell.wav");
    EXPECT_EQ(toUrl(leaf("http://example.org/a b")), "http://example.org/a b");
    EXPECT_EQ(toUrl(leaf(" file:/x.wav\n")), "file:/x.wav");
    EXPECT_EQ(toUrl(leaf("svn+ssh.x-y:z")), "svn+ssh.x-y:z");
    for (const char* bad : {"bell.wav", "", "/home/pat/bell.wav", ":x", "1file:/x", "fi le:/x"})
        EXPECT_THROW(toUrl(leaf(bad)), LoadFailure) << bad;
}

TEST(FieldMappingTest, LeafWithElementsIsRefused) {
    // Text mixed with a child element is refused by every leaf converter, so a leaf value never
    // silently drops markup.
    const XmlNode n = doc("<v>5<x/></v>");
    EXPECT_THROW(toInt32(n), LoadFailure);
    EXPECT_THROW(toInt64(n), LoadFailure);
    EXPECT_THROW(toBool(n), LoadFailure);
    EXPECT_THROW(toText(n), LoadFailure);
    EXPECT_THROW(toUrl(n), LoadFailure);
}

TEST(FieldMappingTest, FieldReaderFindsKnownFieldsInAnyOrder) {
    // The children come in a different order from the known list, and one known field is absent;
    // both are allowed.
    const XmlNode root = doc("<Options>\n  <__snoozeDelay>5</__snoozeDelay>\n  <__alarmEnabled>true</__alarmEnabled>\n</Options>");
    // The list names the only element names allowed as direct children. child() returns null for a
    // known name that is absent.
    const FieldReader r(root, {"__alarmEnabled", "__snoozeDelay", "__trayInform"});
    ASSERT_NE(r.child("__alarmEnabled"), nullptr);
    EXPECT_TRUE(toBool(*r.child("__alarmEnabled")));
    EXPECT_EQ(toInt32(*r.child("__snoozeDelay")), 5);
    EXPECT_EQ(r.child("__trayInform"), nullptr);
    // An empty element and one holding only whitespace both count as having no fields.
    EXPECT_NO_THROW(FieldReader(doc("<Options/>"), {"__trayInform"}));
    EXPECT_NO_THROW(FieldReader(doc("<Options>\n</Options>"), {"__trayInform"}));
}

TEST(FieldMappingTest, FieldReaderRefusesWhatNoFieldExplains) {
    const QStringList known = {"__snoozeDelay", "__trayInform"};
    // Each document breaks one rule: an unknown name, a single-underscore name not in the list, a
    // repeated field, a reference or class attribute on a field, an attribute on the object
    // itself, or non-blank text beside or instead of the fields.
    const char* const cases[] = {
        "<Options><__unknown>1</__unknown></Options>",
        "<Options><_snoozeDelay>1</_snoozeDelay></Options>",
        "<Options><__snoozeDelay>1</__snoozeDelay><__snoozeDelay>1</__snoozeDelay></Options>",
        "<Options><__snoozeDelay reference=\"../x\"/></Options>",
        "<Options><__snoozeDelay class=\"int\">1</__snoozeDelay></Options>",
        "<Options class=\"x\"/>",
        "<Options>stray<__trayInform>true</__trayInform></Options>",
        "<Options>stray</Options>",
    };
    for (const char* c : cases)
        EXPECT_THROW(FieldReader(doc(c), known), LoadFailure) << c;
}

TEST(FieldMappingTest, CustomFormAndLists) {
    // Two entries: one carries the custom serialization attribute and one lacks it. Each wraps an
    // element of the same type name, which holds a default group with the fields.
    const XmlNode store = doc("<ModelStore><__items>"
                              "<TodoItem serialization=\"custom\"><TodoItem><default><__alarm>1</__alarm></default></TodoItem></TodoItem>"
                              "<TodoItem><TodoItem><default/></TodoItem></TodoItem>"
                              "</__items></ModelStore>");
    EXPECT_NO_THROW(requireName(store, "ModelStore"));
    EXPECT_THROW(requireName(store, "Options"), LoadFailure);
    // listEntries requires every child of the list to be named after the given type.
    const auto& entries = listEntries(store.children[0], "TodoItem");
    ASSERT_EQ(entries.size(), 2u);
    // customFields yields the default group, whose children are then read through child() like any
    // object's fields.
    EXPECT_EQ(toInt64(*customFields(entries[0], "TodoItem").child("__alarm")), 1);
    EXPECT_TRUE(customFields(entries[1], "TodoItem").children.empty());  // attribute may be missing

    EXPECT_TRUE(listEntries(doc("<__items/>"), "TodoItem").empty());
    // A child with another name, or stray text in the list, is refused.
    EXPECT_THROW(listEntries(doc("<__items><Item/></__items>"), "TodoItem"), LoadFailure);
    EXPECT_THROW(listEntries(doc("<__items>x<TodoItem/></__items>"), "TodoItem"), LoadFailure);

    // Each case breaks one rule of the entry shape: a serialization attribute other than custom, a
    // reference attribute, an inner element of another name, a missing, misnamed or repeated
    // default group, a repeated inner element, or stray text.
    const char* const badEntries[] = {
        "<TodoItem serialization=\"custom\"/>",
        "<TodoItem serialization=\"other\"><TodoItem><default/></TodoItem></TodoItem>",
        "<TodoItem reference=\"x\"><TodoItem><default/></TodoItem></TodoItem>",
        "<TodoItem><Other><default/></Other></TodoItem>",
        "<TodoItem><TodoItem/></TodoItem>",
        "<TodoItem><TodoItem><fields/></TodoItem></TodoItem>",
        "<TodoItem><TodoItem><default/><default/></TodoItem></TodoItem>",
        "<TodoItem><TodoItem><default/></TodoItem><TodoItem><default/></TodoItem></TodoItem>",
        "<TodoItem>x<TodoItem><default/></TodoItem></TodoItem>",
    };
    for (const char* c : badEntries)
        EXPECT_THROW(customFields(doc(c), "TodoItem"), LoadFailure) << c;
}

} // namespace
