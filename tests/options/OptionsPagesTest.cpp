/*
 * Tests the Alarm, Print and Data options pages and the sound-file, wave-file and directory
 * helpers they use. Each fixture test puts values into the host's Options, builds a page, checks
 * what its widgets show, changes them, calls save and then reads the Options again. Browse and
 * Select clicks go to the scripted choosers: each chooser records who asked and what was asked,
 * then pops the next queued answer, and an empty queue or a nullopt answer acts as a cancel. The
 * layout test walks each page's vertical stack of group boxes through expectPlaces, which pins
 * every widget and label to its grid cell.
 */
#include "options/AlarmPanel.h"
#include "options/DataPanel.h"
#include "options/PrintPanel.h"
#include "options/SoundFileUrl.h"
#include "options/WavFileType.h"

#include "OptionsTestHost.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace optionstest;

namespace {

// Each factory assigns a new page to its unique_ptr, which destroys the page built before, so a
// test can rebuild a page from the Options as they stand at that moment. Because container is
// declared before the page pointers, the pages are destroyed before the dialog that PrintPanel was
// given.
class OptionsPagesTest : public ::testing::Test, public OptionsHost {
protected:
    AlarmPanel& alarmPanel() {
        _alarm = std::make_unique<AlarmPanel>(host, scripted.choosers().chooseFile);
        return *_alarm;
    }
    PrintPanel& printPanel() {
        // Only the print page gets the dialog; the font-row test checks that the font chooser is
        // asked with &container as its owner.
        _print = std::make_unique<PrintPanel>(host, scripted.choosers().chooseFont, &container);
        return *_print;
    }
    DataPanel& dataPanel() {
        _data = std::make_unique<DataPanel>(host, scripted.choosers().chooseFile);
        return *_data;
    }
    // ASSERT_GE inside this void helper returns only from the helper, so a missing entry is
    // reported with its text and the test goes on with the list unchanged.
    static void choose(QComboBox* list, const QString& text) {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
    }
    // Serialises a snapshot of the settings, so a test can check that a cleared setting leaves no
    // key behind instead of an empty one.
    QByteArray settingsXml() { return options().snapshot().toXml(); }

    QDialog container; // stands for the options dialog
    std::unique_ptr<AlarmPanel> _alarm;
    std::unique_ptr<PrintPanel> _print;
    std::unique_ptr<DataPanel> _data;
};

// Where a widget sits in its group's grid: the group's title, the label on its left (none for
// a widget without one), its row and its first and last column.
struct Place {
    const char* group;
    const char* label;
    QWidget* widget;
    int row;
    // Columns are inclusive, so the expected span is lastColumn - firstColumn + 1; for example,
    // columns 1 to 4 give a span of 4.
    int firstColumn;
    int lastColumn;
};

// Holds the four values QGridLayout::getItemPosition fills in; the defaulted == lets EXPECT_EQ
// compare whole positions.
struct GridPosition {
    int row, column, rowSpan, columnSpan;
    bool operator==(const GridPosition&) const = default;
};

// gtest finds this overload by argument-dependent lookup, so a failure prints "row 2 column 1
// spans 1x4" rather than raw bytes.
void PrintTo(const GridPosition& p, std::ostream* os) {
    *os << "row " << p.row << " column " << p.column << " spans " << p.rowSpan << "x" << p.columnSpan;
}

GridPosition positionIn(QGridLayout* grid, QWidget* widget) {
    // This start value stays in place for a widget that is not in the grid; it can never equal an
    // expected position, because expected spans are always at least 1.
    GridPosition p{-1, -1, 0, 0};
    const int index = grid->indexOf(widget);
    if (index >= 0)
        grid->getItemPosition(index, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
    return p;
}

// A group of a page: its title and the heights of its rows (0 for a row of widgets, else a
// spacer row of that height).
struct Group {
    const char* title;
    // One entry per grid row, compared against rowMinimumHeight, so the vector's length must also
    // match the grid's rowCount.
    std::vector<int> rows;
};

// The page holds its two groups, first above second, each with its rows, and in them exactly
// the places given: each widget over its columns, each label in the label column of its
// widget's row, left-aligned and centred vertically.
void expectPlaces(QWidget* page, const Group (&groups)[2], const std::vector<Place>& places) {
    auto* stack = qobject_cast<QVBoxLayout*>(page->layout());
    ASSERT_NE(stack, nullptr);
    // Only the first two items are checked as group boxes; anything after them in the stack is not
    // looked at.
    ASSERT_GE(stack->count(), 2);
    int gridCells = 0;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(groups[i].title);
        auto* box = qobject_cast<QGroupBox*>(stack->itemAt(i)->widget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), groups[i].title);
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        ASSERT_NE(grid, nullptr);
        std::vector<int> rows;
        for (int row = 0; row < grid->rowCount(); ++row)
            rows.push_back(grid->rowMinimumHeight(row));
        EXPECT_EQ(rows, groups[i].rows);
        // Adds up every item in both grids, so the final check can tell whether any grid holds
        // something the places do not name.
        gridCells += grid->count();
    }
    int cells = 0;
    for (const Place& place : places) {
        SCOPED_TRACE(std::string(place.group) + " / " + (place.label ? place.label : "no label") + " / row " +
                     std::to_string(place.row));
        // The widget's parent must be the group box itself, so a widget nested inside another
        // container fails here.
        auto* box = qobject_cast<QGroupBox*>(place.widget->parentWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), place.group);
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(positionIn(grid, place.widget),
                  (GridPosition{place.row, place.firstColumn, 1, place.lastColumn - place.firstColumn + 1}));
        ++cells;
        if (!place.label)
            continue;
        // The label is found by its text among all of the box's QLabel descendants; exactly one
        // must match, so two labels with the same text in one group fail the test.
        QList<QLabel*> labels;
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == place.label)
                labels << label;
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(positionIn(grid, labels[0]), (GridPosition{place.row, 0, 1, 1}));
        // The alignment belongs to the layout item, not to the label's own text alignment.
        EXPECT_EQ(grid->itemAt(grid->indexOf(labels[0]))->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        ++cells;
    }
    // Each place counts one cell for its widget and one more for its label, so equality means
    // neither grid holds any extra widget, label or item.
    EXPECT_EQ(gridCells, cells) << "nothing else in the grids";
}

} // namespace

TEST_F(OptionsPagesTest, AlarmPageShowsTheSettingsAndSavesTheChoices) {
    // The delays are seconds, and the lists show them as text: 1800 is shown as "30m", 120 as "2m"
    // and 3600 as "1h".
    options().setSnoozeDelay(1800);
    options().setAlarmSoundDuration(120);
    options().setAlarmSoundRepeatDelay(3600);
    options().setAlarmSound(QString("file:/home/u/My Sounds/bell.wav"));
    AlarmPanel& page = alarmPanel();
    EXPECT_EQ(page.getTitle(), "Alarm");
    EXPECT_TRUE(page.accept());
    EXPECT_EQ(page.snoozeDurationList()->currentText(), "30m");
    EXPECT_EQ(page.soundDurationList()->currentText(), "2m");
    EXPECT_EQ(page.repeatDelayList()->currentText(), "1h");
    EXPECT_TRUE(page.alarmEnabledBox()->isChecked());
    EXPECT_EQ(page.alarmEnabledBox()->text(), "Enabled");
    EXPECT_EQ(page.soundFileTextField()->text(), "/home/u/My Sounds/bell.wav") << "decoded, no %20";
    EXPECT_EQ(page.browseButton()->text(), "Browse...");
    EXPECT_EQ(page.defaultButton()->text(), "Default");

    choose(page.snoozeDurationList(), "1d");
    choose(page.soundDurationList(), "Forever");
    choose(page.repeatDelayList(), "5m");
    // The box starts checked, so this click turns the sound off, and save stores false.
    page.alarmEnabledBox()->click();
    EXPECT_EQ(options().getSnoozeDelay(), 1800) << "nothing reaches the settings before save";
    // Choices go to the Options only here: "1d" becomes 86400, "Forever" becomes 0 and "5m"
    // becomes 300.
    page.save();
    EXPECT_EQ(options().getSnoozeDelay(), 86400);
    EXPECT_EQ(options().getAlarmSoundDuration(), 0);
    EXPECT_EQ(options().getAlarmSoundRepeatDelay(), 300);
    EXPECT_FALSE(options().isAlarmSoundEnabled());
    // The untouched sound keeps its stored URL form, with the space in it unescaped.
    EXPECT_EQ(options().getAlarmSound(), "file:/home/u/My Sounds/bell.wav");
}

TEST_F(OptionsPagesTest, AlarmPageSoundControlsFollowTheEnabledBox) {
    // alarmPanel rebuilds the page on each pass, so the second pass starts from a page built with
    // the sound off.
    for (bool builtEnabled : {true, false}) {
        SCOPED_TRACE(builtEnabled);
        options().setAlarmSoundEnabled(builtEnabled);
        AlarmPanel& page = alarmPanel();
        // Shown so the box has a laid-out size before the click point is taken from its height.
        page.show();
        const auto expectEnabled = [&](bool on) {
            EXPECT_EQ(page.soundDurationList()->isEnabled(), on);
            EXPECT_EQ(page.repeatDelayList()->isEnabled(), on);
            EXPECT_EQ(page.browseButton()->isEnabled(), on);
            EXPECT_EQ(page.defaultButton()->isEnabled(), on);
            // Whatever the box's state, the snooze list stays on and the file field stays disabled
            // and read-only.
            EXPECT_TRUE(page.snoozeDurationList()->isEnabled());
            EXPECT_FALSE(page.soundFileTextField()->isEnabled());
            EXPECT_TRUE(page.soundFileTextField()->isReadOnly());
        };
        expectEnabled(builtEnabled);
        // On the box itself: the widget is wider than box and text.
        QTest::mouseClick(page.alarmEnabledBox(), Qt::LeftButton, {}, QPoint(8, page.alarmEnabledBox()->height() / 2));
        expectEnabled(!builtEnabled);
        // setChecked emits no clicked signal, so this checks that the controls follow the box's
        // state and not only mouse clicks.
        page.alarmEnabledBox()->setChecked(builtEnabled);
        expectEnabled(builtEnabled);
    }
}

TEST_F(OptionsPagesTest, AlarmPageKeepsValuesNoEntryMatches) {
    // None of these values is in any list, and 0 matches no repeat-delay entry, although 0 for the
    // sound duration is shown as "Forever".
    options().setSnoozeDelay(1000);
    options().setAlarmSoundDuration(45);
    options().setAlarmSoundRepeatDelay(0);
    AlarmPanel& page = alarmPanel();
    EXPECT_EQ(page.snoozeDurationList()->currentIndex(), -1);
    EXPECT_EQ(page.soundDurationList()->currentIndex(), -1);
    EXPECT_EQ(page.repeatDelayList()->currentIndex(), -1);
    // With the current index at -1, save leaves each stored value as it was.
    page.save();
    EXPECT_EQ(options().getSnoozeDelay(), 1000) << "not overwritten with the first entry";
    EXPECT_EQ(options().getAlarmSoundDuration(), 45);
    EXPECT_EQ(options().getAlarmSoundRepeatDelay(), 0);
}

TEST_F(OptionsPagesTest, AlarmPageBrowseTakesTheChosenFileAndDefaultTheBuiltInSound) {
    AlarmPanel& page = alarmPanel();
    // With no sound set, the field shows "Default".
    EXPECT_EQ(page.soundFileTextField()->text(), "Default");

    // Two answers are queued: a path for the first Browse and nullopt, a cancel, for the second.
    scripted.fileAnswers = {QString("/home/u/My Sounds/bell.wav"), std::nullopt};
    QTest::mouseClick(page.browseButton(), Qt::LeftButton);
    ASSERT_EQ(scripted.files.size(), 1u);
    const FileChoice& asked = scripted.files[0].choice;
    EXPECT_EQ(scripted.files[0].owner, &host.window) << "owned by the main window";
    EXPECT_EQ(asked.title, "Sound file");
    EXPECT_EQ(asked.approveText, "Select");
    EXPECT_EQ(asked.nameFilters, QStringList({"Wave files (*.wav)"}));
    EXPECT_FALSE(asked.directoriesOnly);
    // No sound is set yet, so the chooser opens in the home directory.
    EXPECT_EQ(asked.directory, QDir::homePath());
    EXPECT_EQ(page.soundFileTextField()->text(), "/home/u/My Sounds/bell.wav");
    EXPECT_EQ(page.soundFile(), "file:/home/u/My Sounds/bell.wav");

    QTest::mouseClick(page.browseButton(), Qt::LeftButton); // cancelled
    // A cancelled chooser is still recorded, but the field and soundFile keep the earlier choice.
    EXPECT_EQ(scripted.files.size(), 2u);
    EXPECT_EQ(page.soundFileTextField()->text(), "/home/u/My Sounds/bell.wav");
    EXPECT_EQ(page.soundFile(), "file:/home/u/My Sounds/bell.wav");

    QTest::mouseClick(page.defaultButton(), Qt::LeftButton);
    EXPECT_EQ(page.soundFileTextField()->text(), "Default");
    // A sound is set after Default was clicked, so save has to clear it rather than simply leave
    // the Options alone.
    options().setAlarmSound(QString("file:/old.wav"));
    page.save();
    EXPECT_EQ(options().getAlarmSound(), std::nullopt);
    // The cleared sound is left out of the settings XML entirely.
    EXPECT_FALSE(settingsXml().contains("__alarmFile"));
}

TEST_F(OptionsPagesTest, SoundChooserOpensInTheSoundFilesFolder) {
    QTemporaryDir dir;
    const QString bell = dir.filePath("bell.wav");
    // The file must exist for the case where it is expected to be selected.
    testsupport::writeFile(bell, "RIFF");
    struct Case {
        std::optional<QString> sound;
        QString directory;
        QString selected;
    };
    // No sound opens in the home directory with nothing selected. An existing file opens in its
    // folder with its name selected. A missing file opens in its folder with nothing selected. For
    // a missing folder, dir/no does not exist either, so the chooser climbs to dir itself.
    const Case cases[] = {
        {std::nullopt, QDir::homePath(), ""},
        {SoundFileUrl::fromFile(bell), dir.path(), "bell.wav"},
        {SoundFileUrl::fromFile(dir.filePath("gone.wav")), dir.path(), ""},
        {SoundFileUrl::fromFile(dir.filePath("no/such/folder/x.wav")), dir.path(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound.value_or("none").toStdString());
        // The title, approve and filter texts play no part in the directory and selection chosen
        // here.
        const FileChoice choice = AlarmPanel::soundFileChoice("t", "a", "f", c.sound);
        EXPECT_EQ(choice.directory, c.directory);
        EXPECT_EQ(choice.selected, c.selected);
    }
}

TEST(WavFileType, AcceptsFoldersAndWaveNamesInAnyCase) {
    QTemporaryDir dir;
    // Only names ending in ".wav" are accepted, in any case; ".wave", a later ".txt" suffix and a
    // bare "wav" without a dot are rejected. None of these files exists, so the check goes by name
    // alone.
    const std::pair<const char*, bool> names[] = {{"a.wav", true},   {"A.WAV", true},      {"a.Wav", true},
                                                  {"a.wave", false}, {"a.wav.txt", false}, {"wav", false}};
    for (const auto& [name, accepted] : names)
        EXPECT_EQ(WavFileType::accept(dir.filePath(name)), accepted) << name;
    QDir(dir.path()).mkdir("folder");
    // A directory is accepted even though its name has no ".wav" suffix.
    EXPECT_TRUE(WavFileType::accept(dir.filePath("folder")));
}

TEST(SoundFileUrl, KeepsThePathReadableAndWhole) {
    // The URL is "file:" followed by the path, with spaces left readable. fileText decodes %20 and
    // keeps the leading slash before a drive letter.
    EXPECT_EQ(SoundFileUrl::fromFile("/home/u/My Sounds/bell.wav"), "file:/home/u/My Sounds/bell.wav");
    EXPECT_EQ(SoundFileUrl::fileText("file:/home/u/My Sounds/bell.wav"), "/home/u/My Sounds/bell.wav");
    EXPECT_EQ(SoundFileUrl::fileText("file:/home/u/My%20Sounds/bell.wav"), "/home/u/My Sounds/bell.wav");
    EXPECT_EQ(SoundFileUrl::fileText("file:/C:/Sounds/bell.wav"), "/C:/Sounds/bell.wav");
    // Characters a URL would take for an escape, a query or a fragment still name the file.
    const QString odd = "/tmp/100% sure?#1.wav";
    const QString url = SoundFileUrl::fromFile(odd);
    // Only the characters that would change how the URL is parsed are escaped: % becomes %25, ?
    // becomes %3F and # becomes %23, while the space stays as it is.
    EXPECT_EQ(url, "file:/tmp/100%25 sure%3F%231.wav");
    EXPECT_EQ(SoundFileUrl::fileText(url), odd);
    EXPECT_EQ(SoundFileUrl::localPath(url), odd);
    // Parsed tolerantly by QUrl, the URL gives back the same local path, so the stored form can be
    // opened as a file.
    EXPECT_EQ(QUrl(url, QUrl::TolerantMode).toLocalFile(), odd) << "what the sound thread opens";
}

TEST_F(OptionsPagesTest, PrintPageShowsTheSettingsAndSavesAllFive) {
    options().setCenterPrintTitle(true);
    options().setPrintTextFont(LightweightFont(QString("SansSerif"), 14, LightweightFont::BOLD));
    // Style bit 4 is neither BOLD nor ITALIC here, so the summary field shows plain text.
    options().setPrintSummaryFont(LightweightFont(std::nullopt, 10, 4)); // no name, unknown style bits
    PrintPanel& page = printPanel();
    EXPECT_EQ(page.getTitle(), "Print");
    EXPECT_EQ(page.headerTitleField()->text(), "");
    EXPECT_TRUE(page.centerHeaderBox()->isChecked());
    EXPECT_EQ(page.centerHeaderBox()->text(), "Center");

    QLineEdit* body = page.fontField(PrintPanel::BODY_FONT);
    const QLineEdit plain;
    // A field shows "name, Npt" and carries only the bold or italic style. Its family and size
    // stay the field's own, as the next lines check.
    EXPECT_EQ(body->text(), "SansSerif, 14pt");
    EXPECT_TRUE(body->font().bold());
    EXPECT_EQ(body->font().family(), plain.font().family()) << "the field's own family and size";
    EXPECT_EQ(body->font().pointSize(), plain.font().pointSize());
    EXPECT_FALSE(body->isEnabled());
    EXPECT_EQ(page.fontField(PrintPanel::HEADER_FONT)->text(), "Default");
    EXPECT_FALSE(page.fontField(PrintPanel::HEADER_FONT)->font().bold());
    // A font with no name shows "Default" in place of the family but still shows its size.
    EXPECT_EQ(page.fontField(PrintPanel::SUMMARY_FONT)->text(), "Default, 10pt");
    EXPECT_FALSE(page.fontField(PrintPanel::SUMMARY_FONT)->font().bold());
    EXPECT_EQ(page.selectButton(PrintPanel::BODY_FONT)->text(), "Select...");
    EXPECT_EQ(page.defaultButton(PrintPanel::BODY_FONT)->text(), "Default");

    // The Options are changed after the page was built, so save must overwrite all five values
    // from what the page holds.
    options().setPrintTitle(QString("stale"));
    options().setCenterPrintTitle(false);
    options().setPrintHeaderFont(LightweightFont(QString("Serif"), 8, 0));
    page.save();
    EXPECT_EQ(options().getPrintTitle(), std::nullopt) << "an empty title is no title";
    EXPECT_TRUE(options().getCenterPrintTitle());
    EXPECT_EQ(options().getPrintHeaderFont(), std::nullopt);
    // The summary font comes back named "Default", as its field showed it, and without the unknown
    // style bit.
    EXPECT_EQ(options().getPrintSummaryFont(), LightweightFont(QString("Default"), 10, 0));
    EXPECT_EQ(options().getPrintTextFont(), LightweightFont(QString("SansSerif"), 14, LightweightFont::BOLD));

    // A title of only spaces is not trimmed; only the empty string counts as no title.
    page.headerTitleField()->setText("   ");
    page.save();
    EXPECT_EQ(options().getPrintTitle(), "   ") << "blanks are kept";
}

TEST_F(OptionsPagesTest, PrintPageFontRowsUseThePickerAndDefault) {
    options().setPrintTextFont(LightweightFont(QString("SansSerif"), 14, LightweightFont::BOLD));
    PrintPanel& page = printPanel();
    QLineEdit* body = page.fontField(PrintPanel::BODY_FONT);
    QLineEdit* header = page.fontField(PrintPanel::HEADER_FONT);

    // The first answer is a cancel, for the body row; the second is a font, for the header row.
    scripted.fontAnswers = {std::nullopt, LightweightFont(QString("Serif"), 20, LightweightFont::ITALIC)};
    QTest::mouseClick(page.selectButton(PrintPanel::BODY_FONT), Qt::LeftButton); // cancelled
    ASSERT_EQ(scripted.fonts.size(), 1u);
    EXPECT_EQ(scripted.fonts[0].owner, &container) << "owned by the options dialog";
    // The chooser opens on the row's current font.
    EXPECT_EQ(scripted.fonts[0].font, LightweightFont(QString("SansSerif"), 14, LightweightFont::BOLD));
    EXPECT_EQ(body->text(), "SansSerif, 14pt");

    QTest::mouseClick(page.selectButton(PrintPanel::HEADER_FONT), Qt::LeftButton);
    ASSERT_EQ(scripted.fonts.size(), 2u);
    EXPECT_EQ(scripted.fonts[1].font, std::nullopt) << "a row at default opens with nothing selected";
    EXPECT_EQ(header->text(), "Serif, 20pt");
    EXPECT_TRUE(header->font().italic());
    EXPECT_FALSE(header->font().bold());

    // Default clears the body row, so save stores nullopt, while the header keeps the font picked
    // above.
    QTest::mouseClick(page.defaultButton(PrintPanel::BODY_FONT), Qt::LeftButton);
    EXPECT_EQ(body->text(), "Default");
    EXPECT_FALSE(body->font().bold());
    page.save();
    EXPECT_EQ(options().getPrintTextFont(), std::nullopt);
    EXPECT_EQ(options().getPrintHeaderFont(), LightweightFont(QString("Serif"), 20, LightweightFont::ITALIC));
}

TEST_F(OptionsPagesTest, DataPageBrowsesForADirectoryAndSavesBothSettings) {
    QTemporaryDir chosen;
    DataPanel& page = dataPanel();
    EXPECT_EQ(page.getTitle(), "Data");
    EXPECT_EQ(page.dataFileTextField()->text(), "Default");
    EXPECT_FALSE(page.dataFileTextField()->isEnabled());
    EXPECT_TRUE(page.confirmDeleteBox()->isChecked());
    EXPECT_EQ(page.confirmDeleteBox()->text(), "Confirm deletions");

    // The first browse answers the temporary directory; the second is a cancel.
    scripted.fileAnswers = {chosen.path(), std::nullopt};
    QTest::mouseClick(page.browseButton(), Qt::LeftButton);
    ASSERT_EQ(scripted.files.size(), 1u);
    EXPECT_EQ(scripted.files[0].owner, &host.window);
    EXPECT_EQ(scripted.files[0].choice.title, "Data File");
    EXPECT_EQ(scripted.files[0].choice.approveText, "Select");
    EXPECT_TRUE(scripted.files[0].choice.directoriesOnly);
    EXPECT_EQ(scripted.files[0].choice.directory, QDir::homePath());
    EXPECT_EQ(page.dataFileTextField()->text(), chosen.path());
    // The temporary directory can be written to, so no message box is shown.
    EXPECT_TRUE(host.boxes.shown.empty()) << "a writable directory needs no warning";

    QTest::mouseClick(page.browseButton(), Qt::LeftButton); // cancelled
    // The second browse opens in the directory the field now shows.
    EXPECT_EQ(scripted.files[1].choice.directory, chosen.path()) << "opens in the chosen directory";
    EXPECT_EQ(page.dataFileTextField()->text(), chosen.path());

    // The box starts checked, and a click unchecks it; the unchecked box is saved as
    // ignore-delete-confirm true, so the stored flag is the inverse of the box.
    page.confirmDeleteBox()->click();
    page.save();
    EXPECT_EQ(options().getDataDirectory(), chosen.path());
    EXPECT_TRUE(options().getIgnoreDeleteConfirm());

    QTest::mouseClick(page.defaultButton(), Qt::LeftButton);
    EXPECT_EQ(page.dataFileTextField()->text(), "Default");
    page.save();
    EXPECT_EQ(options().getDataDirectory(), std::nullopt);
    EXPECT_FALSE(settingsXml().contains("__dataDirectory"));
}

// An empty directory in the settings file is the default one, as for the list itself.
TEST_F(OptionsPagesTest, DataPageTakesAnEmptyDirectoryForTheDefault) {
    // An empty string is treated like no setting: the field shows "Default", the chooser opens in
    // the home directory and save stores nullopt.
    options().setDataDirectory(QString(""));
    DataPanel& page = dataPanel();
    EXPECT_EQ(page.dataFileTextField()->text(), "Default");
    QTest::mouseClick(page.browseButton(), Qt::LeftButton); // cancelled
    ASSERT_EQ(scripted.files.size(), 1u);
    EXPECT_EQ(scripted.files[0].choice.directory, QDir::homePath());
    page.save();
    EXPECT_EQ(options().getDataDirectory(), std::nullopt);
}

TEST_F(OptionsPagesTest, DataPageWarnsOfADirectoryItCannotWriteButTakesIt) {
    // Ignoring delete confirmations shows as an unchecked box.
    options().setIgnoreDeleteConfirm(true);
    DataPanel& page = dataPanel();
    EXPECT_FALSE(page.confirmDeleteBox()->isChecked());
    // /proc is not writable, so the page warns, but it still takes the directory, and save stores
    // it.
    scripted.fileAnswers = {QString("/proc")};
    QTest::mouseClick(page.browseButton(), Qt::LeftButton);
    ASSERT_EQ(host.boxes.shown.size(), 1u);
    const FakePrompts::Shown& box = host.boxes.shown[0];
    EXPECT_EQ(box.owner, &host.window);
    EXPECT_EQ(box.kind, Prompts::Kind::Warning);
    EXPECT_EQ(box.title, "Data File");
    EXPECT_EQ(box.text, "Veskal! cannot write to /proc.  The to-do list will not be saved until it can, so choose "
                        "another directory or make this one writable.");
    EXPECT_EQ(page.dataFileTextField()->text(), "/proc");
    page.save();
    EXPECT_EQ(options().getDataDirectory(), "/proc");
    EXPECT_TRUE(options().getIgnoreDeleteConfirm());
}

TEST(DataPanel, WritableDirectoryIsTriedNotGuessed) {
    QTemporaryDir dir;
    testsupport::writeFile(dir.filePath("file"), "x");
    // The directory is tested by actually writing to it; the next check shows that the probe
    // removes whatever it wrote.
    EXPECT_TRUE(DataPanel::isWritableDirectory(dir.path()));
    // Hidden entries are listed too, so a leftover dot-file from the probe would fail the check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"file"}))
        << "the probe leaves nothing behind";
    // A plain file and a missing path are not writable directories either.
    EXPECT_FALSE(DataPanel::isWritableDirectory("/proc")) << "even for root";
    EXPECT_FALSE(DataPanel::isWritableDirectory(dir.filePath("file")));
    EXPECT_FALSE(DataPanel::isWritableDirectory(dir.filePath("missing")));
}

TEST_F(OptionsPagesTest, EachPageLaysItsWidgetsOutInTheGrid) {
    {
        SCOPED_TRACE("Alarm");
        AlarmPanel& page = alarmPanel();
        // The Audio grid alternates widget rows and gaps: 16 pixels before each new setting and 8
        // before the buttons. Browse sits in column 1 and Default in column 3, with column 2 left
        // empty between them.
        expectPlaces(&page, {{"Snooze", {0}}, {"Audio", {0, 16, 0, 8, 0, 16, 0, 8, 0}}},
                     {
                         {"Snooze", "Default delay", page.snoozeDurationList(), 0, 1, 1},
                         {"Audio", nullptr, page.alarmEnabledBox(), 0, 0, 2},
                         {"Audio", "Sound duration", page.soundDurationList(), 2, 1, 1},
                         {"Audio", "Repeat delay", page.repeatDelayList(), 4, 1, 1},
                         {"Audio", "Sound file", page.soundFileTextField(), 6, 1, 4},
                         {"Audio", nullptr, page.browseButton(), 8, 1, 1},
                         {"Audio", nullptr, page.defaultButton(), 8, 3, 3},
                     });
    }
    {
        SCOPED_TRACE("Print");
        PrintPanel& page = printPanel();
        std::vector<Place> places = {
            {"Header", "Title", page.headerTitleField(), 0, 1, 4},
            {"Header", nullptr, page.centerHeaderBox(), 2, 1, 4},
        };
        const std::pair<PrintPanel::FontRow, const char*> rows[] = {
            {PrintPanel::HEADER_FONT, "Title"}, {PrintPanel::SUMMARY_FONT, "Summary"}, {PrintPanel::BODY_FONT, "Body"}};
        for (const auto& [row, label] : rows) {
            // Each font row takes four grid rows: the field at four times the row value, then an
            // 8-pixel gap, the buttons two rows below the field, and a 16-pixel gap before the
            // next row, as the Font heights list shows.
            const int r = 4 * row;
            places.push_back({"Font", label, page.fontField(row), r, 1, 4});
            places.push_back({"Font", nullptr, page.selectButton(row), r + 2, 1, 1});
            places.push_back({"Font", nullptr, page.defaultButton(row), r + 2, 3, 3});
        }
        // In the Header grid, the title is in row 0, a 4-pixel gap is in row 1 and the Center box
        // is in row 2, with no label of its own.
        expectPlaces(&page, {{"Header", {0, 4, 0}}, {"Font", {0, 8, 0, 16, 0, 8, 0, 16, 0, 8, 0}}}, places);
    }
    {
        SCOPED_TRACE("Data");
        DataPanel& page = dataPanel();
        // In the Location grid, the field is in row 0 and its buttons in row 2, after an 8-pixel
        // gap; the Deletion box spans columns 0 to 4 with no label.
        expectPlaces(&page, {{"Location", {0, 8, 0}}, {"Deletion", {0}}},
                     {
                         {"Location", "Data File", page.dataFileTextField(), 0, 1, 4},
                         {"Location", nullptr, page.browseButton(), 2, 1, 1},
                         {"Location", nullptr, page.defaultButton(), 2, 3, 3},
                         {"Deletion", nullptr, page.confirmDeleteBox(), 0, 0, 4},
                     });
    }
}
