// The reader must take everything the writer produces (control characters included) and
// refuse real malformations with a LoadFailure.
#include "model/xml/XmlTree.h"
#include "utils/core/Failure.h"

#include <gtest/gtest.h>

namespace {

// Follows the writer's data layout and holds one escaped ampersand, so both entity decoding and
// whitespace handling are exercised.
const char* const SAMPLE = "<ModelStore>\n"
                           "  <__items>\n"
                           "    <TodoItem serialization=\"custom\">\n"
                           "      <TodoItem>\n"
                           "        <default>\n"
                           "          <__alarm>0</__alarm>\n"
                           "          <__summary>Tea &amp; cake</__summary>\n"
                           "        </default>\n"
                           "      </TodoItem>\n"
                           "    </TodoItem>\n"
                           "  </__items>\n"
                           "</ModelStore>";

// Structure and values, white space between elements left out.
QString shape(const XmlNode& n) {
    // Writes the name and attributes in stored order, then the text in brackets for a leaf, or the
    // children in braces each followed by a semicolon. The text of a node with children is left
    // out. For example, <a k="1"><b>x</b></a> gives "a k=1{b[x];}".
    QString out = n.name;
    for (const auto& [k, v] : n.attributes)
        out += QStringLiteral(" %1=%2").arg(k, v);
    if (n.children.empty())
        return out + "[" + n.text + "]";
    out += "{";
    for (const XmlNode& c : n.children)
        out += shape(c) + ";";
    return out + "}";
}

TEST(XmlTreeTest, ReadsStructureAttributesAndValues) {
    const XmlNode root = XmlTree::parse(QByteArray(SAMPLE));
    EXPECT_EQ(shape(root), "ModelStore{__items{TodoItem serialization=custom{TodoItem{default{"
                           "__alarm[0];__summary[Tea & cake];};};};};}");
    // Whitespace-only runs between elements are dropped from the parent's text. Non-blank text
    // beside children is kept, joined from its pieces: " x " plus " y " gives " x  y ".
    EXPECT_EQ(root.children[0].text, "") << "white space between elements is not kept";
    EXPECT_EQ(XmlTree::parse(QString("<a> x <b/> y </a>")).text, " x  y ") << "other text beside them is";
    // The comment splits the blanks into two runs. Both are kept, because the element has no
    // children.
    EXPECT_EQ(XmlTree::parse(QString("<a> <!-- c --> </a>")).text, "  ") << "a value of blanks is kept whole";
    EXPECT_FALSE(root.hasNonBlankTextBesideChildren());
    // attribute() looks a value up by name, and child() returns null when no child has that name.
    EXPECT_EQ(root.child("__items")->children[0].attribute("serialization"), QString("custom"));
    EXPECT_EQ(root.child("nothing"), nullptr);
}

// Variants of the same document that must all read to the same structure.
TEST(XmlTreeTest, ToleratedVariantsReadTheSame) {
    const QString sample = QString::fromUtf8(SAMPLE);
    QString tabs = sample;
    tabs.replace("  ", "\t");
    QString crlf = sample;
    crlf.replace("\n", "\r\n");
    QString singleQuotes = sample;
    singleQuotes.replace("\"custom\"", "'custom'");
    QString spacedTags = sample;
    // Whitespace, including a newline, is allowed after the name inside a start or end tag.
    spacedTags.replace("</default>", "</default  >").replace("<default>", "<default\n>");
    const QString variants[] = {
        tabs,
        crlf,
        singleQuotes,
        spacedTags,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + sample,
        "<!-- saved by hand -->\n" + sample + "\n<!-- end -->\n",
        "<?editor keep?>" + sample,
        QChar(0xFEFF) + sample,
        QString(sample).replace("Tea &amp; cake", "<![CDATA[Tea & ]]>cake"),
        QString(sample).replace("Tea &amp; cake", "Tea <!-- note --><?pi x?>&#38; cake"),
        QString(sample).replace("Tea &amp; cake", "&#x54;&#101;a &amp; cak&#x000065;"),
        QString(sample).replace("serialization=\"custom\"", "serialization = \"custom\" "),
    };
    // The plain sample's shape is the reference that every variant must equal.
    const QString expected = shape(XmlTree::parse(sample));
    for (const QString& v : variants)
        EXPECT_EQ(shape(XmlTree::parse(v)), expected) << v.toStdString();
    // The same again as bytes, with the BOM the way an editor writes it.
    EXPECT_EQ(shape(XmlTree::parse(QByteArray("\xEF\xBB\xBF") + SAMPLE)), expected);
}

TEST(XmlTreeTest, AcceptsEverythingTheWriterCanWrite) {
    // Raw C0 controls, "&#x0;", U+FFFE/U+FFFF and references to any code point.
    QByteArray bytes = "<s>";
    // Adds every control from 1 to 0x1F raw except carriage return. A raw CR would be read as a
    // newline, so CR is covered only through its reference.
    for (char c = 1; c < 0x20; ++c) {
        if (c != '\r')
            bytes += c;
    }
    bytes += "&#x0;&#x0D;\xEF\xBF\xBE\xEF\xBF\xBF&#1114111;&#x1F600;</s>";
    QString expected;
    for (char16_t c = 1; c < 0x20; ++c) {
        if (c != u'\r')
            expected += QChar(c);
    }
    expected += QChar(0);
    expected += QChar(u'\r');
    expected += QChar(0xFFFE);
    expected += QChar(0xFFFF);
    const char32_t high[] = {0x10FFFF, 0x1F600};
    expected += QString::fromUcs4(high, 2);
    // Each raw control must come back unchanged, as must the NUL and CR from their references and
    // the two noncharacters. The decimal and hex references above the 16-bit range become
    // surrogate pairs.
    EXPECT_EQ(XmlTree::parse(bytes).text, expected);
}

TEST(XmlTreeTest, NormalisesRawLineEndsButKeepsEscapedCarriageReturns) {
    // A raw CRLF and a lone raw CR both become one newline. The escaped CR stays a CR, and the raw
    // newline after it stays separate, giving "c\r\nd".
    EXPECT_EQ(XmlTree::parse(QString("<s>a\r\nb\rc&#x0D;\nd</s>")).text, "a\nb\nc\r\nd");
    EXPECT_EQ(XmlTree::parse(QString("<s>  </s>")).text, "  ");  // nothing trimmed
    EXPECT_EQ(XmlTree::parse(QString("<s/>")).text, "");
}

TEST(XmlTreeTest, MalformedBytesBecomeReplacementCharacters) {
    // An invalid UTF-8 byte is read as one replacement character rather than failing the whole
    // document.
    EXPECT_EQ(XmlTree::parse(QByteArray("<s>a\xFF" "b</s>")).text, QString("a") + QChar(0xFFFD) + "b");
}

TEST(XmlTreeTest, RefusesMalformedDocuments) {
    // The cases cover empty or text-only input, unclosed or mismatched tags, attribute syntax
    // errors, a bare '<' or '&' in text, undefined or malformed references (uppercase X,
    // out-of-range or surrogate code points), a literal "]]>", content outside a single root,
    // unterminated comments, CDATA and processing instructions, a markup declaration, a late XML
    // declaration, and bad names.
    const char* const cases[] = {
        "",
        "   ",
        "text",
        "<a>",
        "<a><b></a>",
        "<a></b>",
        "<a>text",
        "<a",
        "<a b=\"1\"",
        "<a b=\"1>",
        "<a b=1></a>",
        "<a b=\"1\"c=\"2\"/>",
        "<a b=\"1\" b=\"2\"/>",
        "<a b=\"<\"/>",
        "<a>x < y</a>",
        "<a>&nbsp;</a>",
        "<a>&amp</a>",
        "<a>& b</a>",
        "<a>&#;</a>",
        "<a>&#x;</a>",
        "<a>&#xG1;</a>",
        "<a>&#X41;</a>",
        "<a>&#x110000;</a>",
        "<a>&#xD800;</a>",
        "<a>&#99999999999;</a>",
        "<a>]]></a>",
        "<a/><b/>",
        "<a/>text",
        "text<a/>",
        "<a><!-- open</a>",
        "<a><![CDATA[open</a>",
        "<a><?pi open</a>",
        "<a><!ELEMENT a ANY></a>",
        "<a/><?xml version=\"1.0\"?>",
        "<1a/>",
        "< a/>",
        "</a>",
    };
    for (const char* c : cases)
        EXPECT_THROW(XmlTree::parse(QByteArray(c)), LoadFailure) << c;
}

TEST(XmlTreeTest, RefusesDocumentTypes) {
    // No DTD means no entity expansion, however the entity is declared.
    const char* const cases[] = {
        "<!DOCTYPE a><a/>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY x \"xx\">]>\n<a>&x;</a>",
        "<!-- c --><!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>",
    };
    for (const char* c : cases) {
        // Each document must fail, and the message must mention DOCTYPE, whether the declaration
        // is bare, has an internal subset or follows a comment.
        try {
            XmlTree::parse(QByteArray(c));
            ADD_FAILURE() << c;
        } catch (const LoadFailure& f) {
            EXPECT_TRUE(f.message()->contains("DOCTYPE")) << f.message()->toStdString();
        }
    }
}

TEST(XmlTreeTest, LimitsNestingDepth) {
    // Builds depth nested e elements; depth 2 gives "<e><e></e></e>".
    auto nested = [](int depth) {
        return QString("<e>").repeated(depth) + QString("</e>").repeated(depth);
    };
    // Exactly MAX_DEPTH elements, the root included, are accepted, and one more is refused.
    EXPECT_NO_THROW(XmlTree::parse(nested(XmlTree::MAX_DEPTH)));
    EXPECT_THROW(XmlTree::parse(nested(XmlTree::MAX_DEPTH + 1)), LoadFailure);
    // A hostile file many levels deep fails cleanly instead of exhausting the stack.
    EXPECT_THROW(XmlTree::parse(nested(200000)), LoadFailure);
}

// A hostile tag with a huge number of attributes (bench_model times it): every one is read
// and a repeated name is still found, whether it comes early or last.
TEST(XmlTreeTest, ManyAttributesAreReadAndARepeatedNameIsFound) {
    QString tag = "<Options";
    // Each attribute's name and value share its index, for example a3="3".
    for (int i = 0; i < 160000; ++i)
        tag += QStringLiteral(" a%1=\"%1\"").arg(i);
    const XmlNode root = XmlTree::parse(tag + "/>");
    ASSERT_EQ(root.attributes.size(), 160000);
    EXPECT_EQ(root.attributes.back(), std::make_pair(QString("a159999"), QString("159999")));
    // The duplicate comes after all 160000 attributes, once repeating a late name and once an
    // early one. Either way the message must end with the repeated name.
    for (const QString& repeated : {QString("a159998"), QString("a3")}) {
        try {
            XmlTree::parse(tag + " " + repeated + "=\"x\"/>");
            ADD_FAILURE() << "no failure";
        } catch (const LoadFailure& f) {
            EXPECT_TRUE(f.message()->endsWith("duplicate attribute " + repeated)) << f.message()->toStdString();
        }
    }
    EXPECT_THROW(XmlTree::parse(QString("<e a='1' b='2' a='3'/>")), LoadFailure);
}

TEST(XmlTreeTest, FailureNamesLineAndColumn) {
    try {
        XmlTree::parse(QString("<a>\n  <b>&nbsp;</b>\n</a>"));
        FAIL();
    } catch (const LoadFailure& f) {
        EXPECT_EQ(*f.message(), "Malformed XML at line 2, column 6: undefined entity &nbsp;");
    }
}

} // namespace
