#pragma once
// A to-do list of items with their real widgets and commands, on a fake host with a settable
// clock, in a temporary home.
#include "FakeCommandHost.h"

#include "model/TodoItem.h"
#include "model/TodoModel.h"
#include "model/widgets/TodoItemWidgets.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <gtest/gtest.h>

namespace itemtest {

class ItemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TodoModel::resetForTests();
        QDir().mkpath(home.userDir());
        model = std::make_unique<TodoModel>(items);
        items.modelPointer = model.get();
        items.viewFactory = [this](TodoItem& item) {
            return std::make_unique<TodoItemWidgets>(item, commands, printAction);
        };
    }
    void TearDown() override {
        items.stopThreads();
        items.viewFactory = nullptr;
        model.reset();
        items.modelPointer = nullptr;
        TodoModel::resetForTests();
        // The widgets of items that are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<TodoItem> addItem(const QString& summary, qint64 alarm = 0, bool completed = false,
                                      const QString& text = QString()) {
        auto item = TodoItem::create(items, summary, text, alarm, completed);
        model->add(item);
        return item;
    }
    static TodoItemWidgets& widgets(const std::shared_ptr<TodoItem>& item) {
        return *dynamic_cast<TodoItemWidgets*>(item->getView());
    }
    // The list as saved: after this, isModified() tells whether anything changed since.
    void markSaved() {
        model->save();
        items.clearEvents();
    }

    static constexpr qint64 MINUTE = 60'000;
    static constexpr qint64 HOUR = 60 * MINUTE;

    testsupport::TempHome home;
    FakeModelHost items;
    FakeCommandHost commands{items};
    PrintActionFactory printAction;
    std::unique_ptr<TodoModel> model;
};

} // namespace itemtest
