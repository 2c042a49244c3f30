// File > Import and File > Export in the started main window: imported items join the shown
// list like added ones (widgets, status bar, alarm threads); the exported file holds the list.
#include "jtrellin/JTrellin.h"
#include "jtrellin/helpers/TrellinItemComponent.h"
#include "model/ModelStore.h"
#include "model/TodoItem.h"
#include "model/TodoItemAlarmRunnable.h"

#include "UITestFixture.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

class UIImpExpTest : public UITestFixture {
protected:
    // Finds a command in the first menu of the menu bar by its exact text, mnemonic ampersand
    // included. Returns nullptr when none matches, which the tests assert against before
    // triggering.
    QAction* fileCommand(const QString& text) {
        for (QAction* a : ui->menuBar()->actions()[0]->menu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Lists the Information prompts as "title|text" and leaves out warnings and other kinds, so a
    // comparison against it sees only the information boxes.
    QStringList infoBoxes() const {
        QStringList out;
        for (const auto& b : prompts.shown)
            if (b.kind == Prompts::Kind::Information)
                out << b.title + "|" + b.text;
        return out;
    }
};

TEST_F(UIImpExpTest, ImportedItemsJoinTheListWithTheirAlarms) {
    start();
    QAction* import = fileCommand("&Import...");
    ASSERT_NE(import, nullptr);
    ASSERT_TRUE(import->isEnabled());
    // The notes field is quoted and holds a line break, so the import must read one record across
    // two physical lines. The second row is completed with its reminder off.
    testsupport::writeFile(home.file("tasks.csv"),
                           "Subject,Reminder On/Off,Reminder Date,Reminder Time,Status,Notes\n"
                           "Dentist,True,1/2/2099,8:00 AM,,\"Bring the card\nand the form\"\n"
                           "Old task,False,,,Complete,\n");
    fileChooser.answers.push_back(FileChooser::Choice{home.file("tasks.csv"), 0});
    import->trigger();

    EXPECT_EQ(infoBoxes(), QStringList{"Import|Imported 2 record(s)."});
    TodoModel* model = ui->getModel();
    ASSERT_EQ(model->getSize(), 2);
    // Two records are imported and one is completed, so Incomplete is 1.
    EXPECT_EQ(ui->getStatusbarText()->text(), "Total: 2   Incomplete: 1  ");
    const auto dentist = model->getItem(0);
    EXPECT_EQ(dentist->getText(), "Bring the card\nand the form");
    EXPECT_TRUE(testsupport::waitUntil([&] { return ui->getTrellin()->isAncestorOf(dentist->getPlinth()); }))
        << "shown in the list";
    const auto names = startedNames();
    // The future reminder gives the Dentist item an alarm thread named after its summary.
    EXPECT_NE(std::find(names.begin(), names.end(), "Alarm Runnable: Dentist"), names.end());
    EXPECT_TRUE(model->getItem(1)->isComplete());
    EXPECT_TRUE(model->isModified()) << "autosave follows";
}

// A large import into a shown list: the counts and the fired state are right at once, and
// once the event loop has run every item is shown, stacked in list order.
TEST_F(UIImpExpTest, ALargeImportIsCountedAndShownWhole) {
    // A stored visible value of 1 starts the window hidden, yet the list components are still
    // built and checked below.
    testsupport::writeFile(optionsFile(), optionsXml(1, 0));
    std::vector<TodoItem::Fields> listed;
    // Ten of the forty listed items (i % 4 == 0) are completed, and none has an alarm.
    for (int i = 0; i < 40; ++i)
        listed.push_back({QString("listed %1").arg(i), "", 0, i % 4 == 0, 1});
    testsupport::writeFile(dataFile(), ModelStore::toXml(listed));
    start();
    QByteArray csv = "Subject,Reminder On/Off,Reminder Date,Reminder Time,Status,Notes\n";
    for (int i = 0; i < 300; ++i) {
        // One in five completed, one in fifty with a past reminder (fired when added, unless
        // completed), one in ten with a future one.
        const QByteArray reminder = i % 50 == 7 ? "True,1/2/2001,8:00 AM" : i % 10 == 3 ? "True,1/2/2099,8:00 AM" : "False,,";
        csv += "Task " + QByteArray::number(i) + "," + reminder + "," + (i % 5 == 0 ? "Complete" : "") + ",\n";
    }
    testsupport::writeFile(home.file("many.csv"), csv);
    fileChooser.answers.push_back(FileChooser::Choice{home.file("many.csv"), 0});
    fileCommand("&Import...")->trigger();

    EXPECT_EQ(infoBoxes(), QStringList{"Import|Imported 300 record(s)."});
    TodoModel* model = ui->getModel();
    ASSERT_EQ(model->getSize(), 340);
    const QString counts = "Total: 340   Incomplete: 270  "; // 10 + 60 completed
    EXPECT_EQ(ui->getStatusbarText()->text(), counts);
    EXPECT_TRUE(ui->anyItemFired());

    JTrellin* list = ui->getTrellin();
    // True only when every item has a component that holds the item's plinth and whose top equals
    // the summed heights of the components before it. That means the components are stacked in
    // model order with no gaps.
    const auto shownInOrder = [&] {
        int y = 0;
        for (int i = 0; i < model->getSize(); ++i) {
            const TrellinItemComponent* c = list->findItemComponent(model->getItem(i).get());
            if (!c || c->y() != y || !c->isAncestorOf(model->getItem(i)->getPlinth()))
                return false;
            y += c->height();
        }
        return true;
    };
    // Polls, because the 340 components are laid out only as the event loop runs.
    EXPECT_TRUE(testsupport::waitUntil(shownInOrder));
    EXPECT_EQ(ui->getStatusbarText()->text(), counts);

    // Deleting the fired items silences the list.
    for (int i = model->getSize() - 1; i >= 0; --i)
        if (model->getItem(i)->isAlarmTriggered())
            model->deleteItem(model->getItem(i));
    // The loop above walks from the end so that removals do not shift the indices still to visit.
    // Deleting the six fired items leaves no fired one.
    EXPECT_FALSE(ui->anyItemFired());
    EXPECT_EQ(model->getStats().getTotalTriggeredAlarms(), 0);
    // All six deleted items were incomplete, so the 70 completed remain: 334 in total, 264
    // incomplete.
    EXPECT_EQ(ui->getStatusbarText()->text(),
              QString("Total: %1   Incomplete: %2  ").arg(model->getSize()).arg(model->getSize() - 70));
    EXPECT_TRUE(testsupport::waitUntil(shownInOrder));
}

TEST_F(UIImpExpTest, ExportWritesTheShownList) {
    start();
    auto item = TodoItem::create(*ui, "Water the plants", "twice", 0, true);
    ui->getModel()->add(item);
    QAction* exportCommand = fileCommand("&Export...");
    ASSERT_NE(exportCommand, nullptr);
    // The answer names "list" with no extension and filter index 1. The file read back is
    // list.ics, so the export adds the extension for that filter.
    fileChooser.answers.push_back(FileChooser::Choice{home.file("list"), 1});
    exportCommand->trigger();
    EXPECT_EQ(infoBoxes(), QStringList{"Export|Exported 1 record(s)."});
    const QByteArray written = testsupport::readFile(home.file("list.ics"));
    // ICS lines end in CRLF. The item was created complete, so a COMPLETED property follows a line
    // end.
    EXPECT_TRUE(written.contains("SUMMARY:Water the plants\r\n"));
    EXPECT_TRUE(written.contains("\r\nCOMPLETED:"));
    // errors collects reported failures and is printed when not empty.
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
