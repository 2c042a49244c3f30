/*
 * Tests the text-resource helpers: parsing text in the Java properties format, JavaFormatter's
 * printf-like conversions, Nls lookups in the program's resource bundle, and ListenerList's order
 * of notification. Each test calls a static entry point with literal input and compares the
 * result; failures are checked by exception type: IoFailure, FormatFailure or
 * MissingResourceFailure.
 */
#include "utils/core/Failure.h"
#include "utils/core/JavaFormatter.h"
#include "utils/core/ListenerList.h"
#include "utils/core/Nls.h"
#include "utils/core/PropertiesFile.h"

#include <gtest/gtest.h>

// Lines whose first non-blank is # or ! are comments; a key ends at =, : or a blank; the value's
// leading blanks are dropped but its trailing ones kept; a final backslash joins the next line,
// CRLF too, minus that line's leading blanks; escapes work in keys as well as values.
TEST(PropertiesFile, ParsesTheFormsOfTheFormat) {
    const QString text = QStringLiteral(
        "# comment\n"
        "  ! another comment\n"
        "plain=Hello\n"
        "colon: World\n"
        "blank   spaced value\n"
        "trailing=two blanks  \n"
        "escaped=tab\\there\\nnew\\u00e9\\\\\n"
        "multi=first \\\n"
        "      second\\\r\n"
        "   third\n"
        "key\\ with\\=odd\\:chars = v\n"
        "empty=\n"
        "utf8=Grüße\n"
        "last=no line end");
    const auto p = PropertiesFile::parse(text);
    EXPECT_EQ(p.value("plain"), "Hello");
    EXPECT_EQ(p.value("colon"), "World");
    EXPECT_EQ(p.value("blank"), "spaced value");
    EXPECT_EQ(p.value("trailing"), "two blanks  ");
    EXPECT_EQ(p.value("escaped"), QString::fromUtf8("tab\there\nnew\u00e9\\"));
    EXPECT_EQ(p.value("multi"), "first secondthird");
    EXPECT_EQ(p.value("key with=odd:chars"), "v");
    EXPECT_TRUE(p.contains("empty"));
    EXPECT_EQ(p.value("empty"), "");
    EXPECT_EQ(p.value("utf8"), QString::fromUtf8("Grüße"));
    EXPECT_EQ(p.value("last"), "no line end");
    EXPECT_FALSE(p.contains("#"));
    // Ten keys: the two comment lines add none.
    EXPECT_EQ(p.size(), 10);
}

TEST(PropertiesFile, MissingFileIsAnIoFailure) {
    // Loading a path that does not exist fails with an IoFailure, not an empty result.
    EXPECT_THROW(PropertiesFile::load("/nonexistent/x.properties"), IoFailure);
}

// %s inserts its argument as it stands, so a %d inside it is not expanded; n$ picks argument n
// counting from 1 without moving the running count, so "%s and %1$s and %s" gives x, x, y; unused
// arguments are ignored, and %s prints a number in decimal.
TEST(JavaFormatter, FormatsTheSupportedConversions) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Delete %s?", {"a <b>%d</b>"}, "Delete a <b>%d</b>?"},
        {"%d items", {42}, "42 items"},
        {"%2$d of %5$d  ", {1, 2, 3, 4, 5}, "2 of 5  "},
        {"100%% done%n", {}, "100% done\n"},
        {"%s and %1$s and %s", {"x", "y"}, "x and x and y"},
        {"%s", {-7}, "-7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JavaFormatter::format(c.format, c.args), QString::fromUtf8(c.expected)) << c.format;
}

// A lone %, too few arguments, an index past the last argument, %d given text, an unsupported
// conversion and index 0 each throw FormatFailure.
TEST(JavaFormatter, RejectsMalformedFormats) {
    const std::vector<std::pair<const char*, std::vector<FormatArg>>> cases = {
        {"%", {}}, {"%s", {}}, {"%3$s", {"a"}}, {"%d", {"text"}}, {"%x", {1}}, {"%0$s", {"a"}},
    };
    for (const auto& c : cases)
        EXPECT_THROW(JavaFormatter::format(c.first, c.second), FormatFailure) << c.first;
}

TEST(Nls, LooksUpTheProgramResource) {
    const Nls nls = Nls::load("veskal");
    EXPECT_EQ(nls.get("title"), "Veskal!");
    EXPECT_EQ(nls.get("backup-restore-error"),
              "A problem occurred when loading the data files.  The backup copy has been used instead.");
    // get throws on a missing key while find reports it as an empty optional.
    EXPECT_THROW(nls.get("no-such-key"), MissingResourceFailure);
    EXPECT_FALSE(nls.find("no-such-key").has_value());
}

namespace {
// notify records the id and, when removeSelf is set, takes this listener out of the list while it
// is being fired.
struct Recorder {
    std::vector<int>* calls;
    int id;
    ListenerList<Recorder>* list = nullptr;
    bool removeSelf = false;
    void notify() {
        calls->push_back(id);
        if (removeSelf)
            list->remove(this);
    }
};
} // namespace

// Listeners run newest first, 3, 2, 1; listener 2 removes itself during the first fire, yet
// listener 1 is still reached, and the second fire calls only 3 and 1.
TEST(ListenerList, CallsNewestFirstAndToleratesRemovalDuringNotification) {
    std::vector<int> calls;
    ListenerList<Recorder> list;
    Recorder a{&calls, 1}, b{&calls, 2, &list, true}, c{&calls, 3};
    list.add(&a);
    list.add(&b);
    list.add(&c);
    list.fire([](Recorder& r) { r.notify(); });
    EXPECT_EQ(calls, (std::vector<int>{3, 2, 1}));
    calls.clear();
    list.fire([](Recorder& r) { r.notify(); });
    EXPECT_EQ(calls, (std::vector<int>{3, 1}));
}
