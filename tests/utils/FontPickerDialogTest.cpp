/*
 * Tests the font picker dialog against the fonts installed on the machine, and skips when none are
 * installed. open() shows the dialog under a fixture-owned owner and waits until it is the active
 * window. The tests then read or drive the name list, size list, Bold and Italic boxes, and the OK
 * button's state. selected, inView and button are read-only lookups over the dialog's widgets, so
 * each test's expectations depend only on the installed families and the font passed in.
 */
#include "utils/FontPickerDialog.h"
#include "utils/core/Nls.h"

#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const Nls& texts() {
    static const Nls nls = Nls::load(QStringLiteral("veskal"));
    return nls;
}

class FontPickerDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // families is the reference list for order and membership; GTEST_SKIP in SetUp skips the
        // test body when it is empty.
        families = QFontDatabase::families();
        if (families.isEmpty())
            GTEST_SKIP() << "no fonts installed";
    }
    std::unique_ptr<FontPickerDialog> open(const std::optional<LightweightFont>& font) {
        auto dialog = std::make_unique<FontPickerDialog>(&owner, texts(), font);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // EXPECT rather than ASSERT because the helper returns a value; the dialog is returned
        // even if activation times out.
        EXPECT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == dialog.get(); }));
        return dialog;
    }
    static QStringList selected(const QListWidget* list) {
        QStringList out;
        for (const QListWidgetItem* item : list->selectedItems())
            out << item->text();
        return out;
    }
    // Scrolled to, top to bottom: a family name longer than the list is wide sticks out to the
    // right whatever the scrolling.
    static bool inView(const QListWidget* list, const QString& text) {
        // Returns false when the text is absent, so a missing entry fails the "scrolled into view"
        // check.
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        const QRect item = list->visualItemRect(found.first());
        // The item rect is in viewport coordinates: a negative top means it is scrolled above the
        // view.
        return item.top() >= 0 && item.bottom() <= list->viewport()->rect().bottom();
    }
    static QPushButton* button(QWidget& dialog, const QString& text) {
        // Only visible buttons match; returns nullptr when none match.
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == text && b->isVisible())
                return b;
        return nullptr;
    }

    QStringList families;
    QWidget owner;
};

} // namespace

TEST_F(FontPickerDialogTest, ListsEveryFamilyAndTheEvenSizesFrom6To46) {
    auto dialog = open(std::nullopt);
    EXPECT_EQ(dialog->windowTitle(), "Select Font");
    EXPECT_EQ(dialog->parentWidget(), &owner);
    QStringList captions;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        captions << label->text();
    EXPECT_TRUE(captions.contains("Name:") && captions.contains("Size:")) << captions.join(",").toStdString();
    EXPECT_EQ(dialog->boldBox()->text(), "Bold");
    EXPECT_EQ(dialog->italicBox()->text(), "Italic");

    QStringList names;
    for (int i = 0; i < dialog->fontNameList()->count(); ++i)
        names << dialog->fontNameList()->item(i)->text();
    QStringList installed = names;
    // Dropping names that are not installed removes the logical font entries, so what remains must
    // match the platform's own order.
    installed.removeIf([&](const QString& name) { return !families.contains(name); });
    EXPECT_EQ(installed, families) << "the platform's families in its order";
    for (const char* logical : {"Dialog", "DialogInput", "Monospaced", "SansSerif", "Serif"})
        EXPECT_EQ(names.count(logical), 1) << "stored settings name the logical fonts: " << logical;
    QStringList sizes;
    for (int i = 0; i < dialog->fontSizeList()->count(); ++i)
        sizes << dialog->fontSizeList()->item(i)->text();
    // Even sizes from 6 to 46 make 21 rows; row 1 is "8" and row 20 is "46".
    EXPECT_EQ(sizes, QStringList({"6", "8", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "30", "32",
                                  "34", "36", "38", "40", "42", "44", "46"}));
    EXPECT_EQ(dialog->fontSizeList()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(dialog->isResizable());
    EXPECT_EQ(dialog->size(), QSize(300, 300));
}

TEST_F(FontPickerDialogTest, PreselectsTheFontAndEnablesOkOnlyWithNameAndSize) {
    const QString last = families.last();
    struct Case {
        std::optional<LightweightFont> font;
        QStringList name;
        QStringList size;
        bool bold;
        bool italic;
    };
    // Sizes 11 and 48 are not in the list, so no size is selected; an unknown family leaves no
    // name selected but still selects the size. In each of these cases OK stays disabled.
    const Case cases[] = {
        {std::nullopt, {}, {}, false, false},
        {LightweightFont(last, 12, LightweightFont::BOLD), {last}, {"12"}, true, false},
        {LightweightFont(last, 46, LightweightFont::ITALIC | LightweightFont::BOLD), {last}, {"46"}, true, true},
        {LightweightFont(last, 11, 0), {last}, {}, false, false},
        {LightweightFont(last, 48, 0), {last}, {}, false, false},
        {LightweightFont(QString("No Such Family"), 12, 0), {}, {"12"}, false, false},
        {LightweightFont(QString("SansSerif"), 14, LightweightFont::BOLD), {"SansSerif"}, {"14"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font ? (c.font->name().value_or("") + " " + QString::number(c.font->size())).toStdString()
                            : "none");
        auto dialog = open(c.font);
        EXPECT_EQ(selected(dialog->fontNameList()), c.name);
        EXPECT_EQ(selected(dialog->fontSizeList()), c.size);
        for (const QString& s : c.name)
            EXPECT_TRUE(inView(dialog->fontNameList(), s)) << "scrolled into view";
        for (const QString& s : c.size)
            EXPECT_TRUE(inView(dialog->fontSizeList(), s)) << "scrolled into view";
        EXPECT_EQ(dialog->boldBox()->isChecked(), c.bold);
        EXPECT_EQ(dialog->italicBox()->isChecked(), c.italic);
        // OK is enabled only when both a name and a size are selected.
        EXPECT_EQ(dialog->getOkButton()->isEnabled(), !c.name.isEmpty() && !c.size.isEmpty());
    }

    // Picking by hand: a name alone keeps OK disabled, a size as well enables it, and clearing
    // one disables it again.
    auto dialog = open(std::nullopt);
    QListWidget* names = dialog->fontNameList();
    // Clicks the first row, so the selection is families.first() with no size yet.
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualItemRect(names->item(0)).center());
    EXPECT_EQ(selected(names), QStringList({families.first()}));
    EXPECT_FALSE(dialog->getOkButton()->isEnabled());
    QListWidget* sizes = dialog->fontSizeList();
    QTest::mouseClick(sizes->viewport(), Qt::LeftButton, {}, sizes->visualItemRect(sizes->item(1)).center());
    EXPECT_TRUE(dialog->getOkButton()->isEnabled());
    sizes->clearSelection();
    EXPECT_FALSE(dialog->getOkButton()->isEnabled());
}

TEST_F(FontPickerDialogTest, OkGivesTheFirstSelectedNameAndSizeWithTheStyle) {
    if (families.size() < 3)
        GTEST_SKIP() << "needs three families";
    // Preselects families[2] at size 20; selecting row 1 and row 20 (46) adds entries, and the
    // lowest selected rows win, giving families[1] with size 20, since 20 sits above 46.
    auto dialog = open(LightweightFont(families[2], 20, 0));
    // A second selection above the first: the lowest rows count.
    dialog->fontNameList()->item(1)->setSelected(true);
    dialog->fontSizeList()->item(20)->setSelected(true); // 46
    dialog->boldBox()->setChecked(true);
    dialog->italicBox()->setChecked(true);
    QTest::mouseClick(button(*dialog, "OK"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->wasAccepted());
    // Both style boxes are ticked, so the result carries bold and italic together.
    EXPECT_EQ(dialog->getSelectedFont(), LightweightFont(families[1], 20, 3));

    // Size 46 is the last row; the preselection alone is returned when OK is clicked unchanged.
    auto sizes = open(LightweightFont(families[0], 46, LightweightFont::BOLD));
    QTest::mouseClick(button(*sizes, "OK"), Qt::LeftButton);
    EXPECT_EQ(sizes->getSelectedFont(), LightweightFont(families[0], 46, LightweightFont::BOLD));
}

TEST_F(FontPickerDialogTest, CancelAndEscapeAcceptNothing) {
    // families[0] exists because SetUp skipped the test if the list was empty.
    auto cancelled = open(LightweightFont(families[0], 12, 0));
    QTest::mouseClick(button(*cancelled, "Cancel"), Qt::LeftButton);
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_FALSE(cancelled->wasAccepted());

    auto escaped = open(LightweightFont(families[0], 12, 0));
    // Escape goes to the focused widget, or to the dialog when none has focus.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : escaped.get();
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(escaped->isVisible());
    EXPECT_FALSE(escaped->wasAccepted());
}
