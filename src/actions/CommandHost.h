#pragma once
// What the user commands reach in the program around them: texts, settings, the to-do list,
// the main window and its boxes, the picker, the desktop launcher and the process exit. The
// main window implements it; tests fake it.
#include <QtGlobal>
#include <QWidget>
#include <memory>

class DateTimeChooser;
class DesktopLauncher;
class Nls;
class Options;
class Prompts;
class TodoItem;
class TodoModel;

class CommandHost {
public:
    virtual ~CommandHost() = default;

    virtual const Nls& getNls() const = 0;
    virtual Options* getOptions() const = 0;
    virtual TodoModel* getModel() const = 0;
    // The main window: owner of every box a command shows.
    virtual QWidget* mainWindow() = 0;
    virtual Prompts& prompts() = 0;
    virtual DateTimeChooser& picker() = 0;
    virtual DesktopLauncher& launcher() = 0;
    // Unfolds the item in the list and scrolls it into view.
    virtual void showItem(const std::shared_ptr<TodoItem>& item) = 0;
    // Brings the main window back (un-minimised, in front).
    virtual void showFrame() = 0;
    // Ends the program through the orderly shut-down.
    virtual void exitProgram(int status) = 0;
    // Wall-clock time, ms since 1970 UTC.
    virtual qint64 currentTime() const = 0;
    // Puts the main window away to the tray.
    virtual void closeToTray() { mainWindow()->hide(); }
};
