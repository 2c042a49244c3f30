#pragma once
// A command host for the item commands and widgets: the real text resource, the settings and
// list of a FakeModelHost (and its clock), scripted boxes and a scripted picker.
#include "../app/FakePrompts.h"
#include "../model/FakeModelHost.h"

#include "actions/CommandHost.h"
#include "jcalvex/DateTimeChooser.h"
#include "utils/DesktopLauncher.h"
#include "utils/core/Nls.h"

#include <QWidget>
#include <functional>
#include <vector>

// Named apart from the main window's test fakes: one test program holds both.
namespace itemtest {

class ScriptedPicker : public DateTimeChooser {
public:
    struct Call {
        QWidget* target;
        std::optional<qint64> instant;
        int position;
    };

    std::optional<qint64> showSingleSelectionWithTime(QWidget* target, std::optional<qint64> instant,
                                                      int position) override {
        calls.push_back({target, instant, position});
        if (whileOpen)
            whileOpen();
        return answer;
    }

    std::vector<Call> calls;
    std::optional<qint64> answer;
    // Runs while the picker is "open" (say, the clock moves on).
    std::function<void()> whileOpen;
};

class IgnoringLauncher : public DesktopLauncher {
public:
    void open(const QString&) override {}
    void browse(const QUrl&) override {}
};

class FakeCommandHost : public CommandHost {
public:
    explicit FakeCommandHost(FakeModelHost& items) : _items(items), _nls(Nls::load(QStringLiteral("veskal"))) {}

    const Nls& getNls() const override { return _nls; }
    Options* getOptions() const override { return &_items.options(); }
    TodoModel* getModel() const override { return _items.model(); }
    QWidget* mainWindow() override { return &window; }
    Prompts& prompts() override { return boxes; }
    DateTimeChooser& picker() override { return chooser; }
    DesktopLauncher& launcher() override { return _launcher; }
    void showItem(const std::shared_ptr<TodoItem>& item) override { shown.push_back(item); }
    void showFrame() override {}
    void exitProgram(int) override {}
    qint64 currentTime() const override { return _items.now(); }

    QWidget window;
    FakePrompts boxes;
    ScriptedPicker chooser;
    std::vector<std::shared_ptr<TodoItem>> shown;

private:
    FakeModelHost& _items;
    Nls _nls;
    IgnoringLauncher _launcher;
};

} // namespace itemtest
