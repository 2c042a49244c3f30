// The small pure parts of the item widgets: the alarm time form, the font check, the title's
// display form and the stored-text mirror.
#include "model/widgets/AlarmTimeFormat.h"
#include "model/widgets/FontCheck.h"
#include "model/widgets/HtmlTitleButton.h"
#include "model/widgets/PlainTextMirror.h"

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TEST(AlarmTimeFormat, UsEnglishMediumDateShortTime) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(AlarmTimeFormat::format(4102444800000, us), "Jan 1, 2100 12:00 AM");
    EXPECT_EQ(AlarmTimeFormat::format(4102444800000 + (13 * 60 + 5) * 60'000, us), "Jan 1, 2100 1:05 PM");
    // The default locale of the program (the tests run in en_US).
    EXPECT_EQ(AlarmTimeFormat::format(1733011200000), "Dec 1, 2024 12:00 AM");
}

TEST(FontCheck, OnlyDialogIsReplaced) {
    for (const char* family : {"Dialog", "dialog", "DIALOG"}) {
        QFont dialog(family, 14, QFont::Bold, true);
        const auto replacement = FontCheck::replacementFor(dialog);
        ASSERT_TRUE(replacement) << family;
        EXPECT_EQ(replacement->family(), "SansSerif");
        EXPECT_EQ(replacement->pointSize(), 11);
        EXPECT_FALSE(replacement->bold());
        EXPECT_FALSE(replacement->italic());
    }
    EXPECT_FALSE(FontCheck::replacementFor(QFont("Serif", 14)));
    EXPECT_FALSE(FontCheck::replacementFor(QFont("Dialog Input", 14)));
}

TEST(HtmlTitleButton, StrikeBecomesTheTagQtKnows) {
    EXPECT_EQ(HtmlTitleButton::displayForm("<html><p><strike>a &lt;strike&gt;</strike></p></html>"),
              "<html><p><s>a &lt;strike&gt;</s></p></html>");
    EXPECT_EQ(HtmlTitleButton::displayForm("<html><p>x</p></html>"), "<html><p>x</p></html>");
}

QString doc(const QString& stored) { return PlainTextMirror::documentForm(stored); }

// Laying a title out costs as much as its text is long: a repaint at the same width must not do
// it again, or a very long summary holds the window at every repaint.
TEST(HtmlTitleButton, RepaintsAtTheSameWidthLayNothingOutAgain) {
    const struct {
        const char* name;
        QString summary;
        bool wraps; // at the narrower of the two widths
    } cases[] = {
        {"short", QStringLiteral("Dentist"), false},
        {"long", QStringLiteral("word ").repeated(2000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlTitleButton title;
        title.setHtml(QStringLiteral("<html><p>") + c.summary + QStringLiteral("</p></html>"));
        title.resize(300, 30);
        (void)title.grab();
        QTextDocument* doc = title.document();
        int layouts = 0;
        QObject::connect(doc->documentLayout(), &QAbstractTextDocumentLayout::update, [&] { ++layouts; });
        (void)title.grab();
        (void)title.grab();
        EXPECT_EQ(layouts, 0);
        EXPECT_EQ(doc->textWidth() > 0, c.wraps);
        // A new width is taken at the next paint.
        title.resize(200, 30);
        (void)title.grab();
        EXPECT_EQ(layouts, c.wraps ? 1 : 0);
        EXPECT_EQ(doc->textWidth() > 0, c.wraps);
        if (c.wraps)
            EXPECT_LT(doc->textWidth(), 200);
    }
}

TEST(PlainTextMirror, UntouchedBreaksKeepTheirForm) {
    const QChar sep(QChar::ParagraphSeparator);
    struct Case {
        QString stored;
        QString edited; // document form after the edit
        QString expected;
    };
    const Case cases[] = {
        // Typing at the end keeps the CR LF before it.
        {"a\r\nb", doc("a\r\nb") + "x", "a\r\nbx"},
        {"a\rb", QString("a") + sep + "bc", "a\rbc"},
        // A typed break is LF, also Shift+Return's line separator.
        {"a\r\nb", doc("a\r\nb") + sep + "c", "a\r\nb\nc"},
        {"ab", QString("a") + QChar(QChar::LineSeparator) + "b", "a\nb"},
        // Removing the break removes both characters.
        {"a\r\nb", "ab", "ab"},
        // A lone CR that would meet a typed LF stays a break of its own.
        {"a\r", QString("a") + sep + sep, "a\n\n"},
        {"a\rX\nb", QString("a") + sep + sep + "b", "a\n\nb"},
        {"a\r\r", QString("a") + sep + sep + sep, "a\n\n\n"},
        // Non-breaking spaces and paragraph separators in the stored text stay as they are.
        {QString("a") + QChar(0xA0) + "b", QString("a") + QChar(0xA0) + "bc", QString("a") + QChar(0xA0) + "bc"},
        // Replacing everything.
        {"a\r\nb\r\nc", "z", "z"},
        {"", "x", "x"},
    };
    for (const Case& c : cases) {
        PlainTextMirror mirror(c.stored);
        EXPECT_TRUE(mirror.update(c.edited));
        EXPECT_EQ(mirror.stored(), c.expected) << c.stored.toStdString();
        EXPECT_EQ(mirror.document(), c.edited);
    }
    PlainTextMirror same("a\r\nb");
    EXPECT_FALSE(same.update(doc("a\r\nb")));
    EXPECT_EQ(same.stored(), "a\r\nb");
}

// Random edits of a real document: the stored text always reads back as the document shows.
TEST(PlainTextMirror, FollowsRandomEditsOfARealDocument) {
    QRandomGenerator random(7);
    const QString pieces[] = {"a", "b", " ", "\n", "\r", "\r\n", QString(QChar(0xA0))};
    for (int round = 0; round < 2000; ++round) {
        QString stored;
        for (int i = random.bounded(8); i > 0; --i)
            stored += pieces[random.bounded(7)];
        QTextDocument document;
        document.setPlainText(stored);
        PlainTextMirror mirror(stored);
        ASSERT_EQ(document.toRawText(), mirror.document()) << stored.toStdString();
        for (int edit = 0; edit < 6; ++edit) {
            QTextCursor cursor(&document);
            const int length = document.characterCount() - 1;
            const int from = random.bounded(length + 1);
            cursor.setPosition(from);
            cursor.setPosition(from + random.bounded(length - from + 1), QTextCursor::KeepAnchor);
            const QString before = mirror.stored();
            const QString inserted = random.bounded(2) ? QString() : pieces[random.bounded(7)];
            cursor.insertText(inserted);
            mirror.update(document.toRawText());
            QTextDocument reread;
            reread.setPlainText(mirror.stored());
            ASSERT_EQ(reread.toRawText(), document.toRawText())
                << "round " << round << ": " << before.toUtf8().toPercentEncoding().toStdString() << " -> "
                << mirror.stored().toUtf8().toPercentEncoding().toStdString() << " at " << from << " inserting "
                << inserted.toUtf8().toPercentEncoding().toStdString();
        }
    }
}

} // namespace
