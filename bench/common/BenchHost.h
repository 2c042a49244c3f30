#pragma once
// The model host of the benchmarks: nothing but a fixed clock and the settings; no widgets, no
// GUI thread, texts are their own keys.
#include "model/ModelHost.h"
#include "model/Options.h"

#include <QSize>

class BenchHost : public ModelHost {
public:
    // The benchmarks' "now": 2024-12-01.
    static constexpr qint64 NOW = 1'733'011'200'000;

    BenchHost() : _options(QSize(1024, 768)) {}
    QString nls(const QString& key) const override { return key; }
    Options& options() const override { return _options; }
    TodoModel* model() const override { return modelPointer; }
    void updateStatusbar() override {}
    void showItem(const std::shared_ptr<TodoItem>&) override {}
    void showTrayAlarmMessage(const QString&, const QString&) override {}
    void alarmCancelling() override {}
    void postToGui(std::function<void()>) override {}
    qint64 now() const override { return NOW; }

    // The list the host answers for; none unless a benchmark sets one.
    TodoModel* modelPointer = nullptr;

private:
    mutable Options _options;
};
