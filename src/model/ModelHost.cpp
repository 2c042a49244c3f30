/*
 * Default host behaviour: items get no widgets, threads start through ThreadGroup, and alarm
 * threads recheck the clock at their longest wait.
 */
#include "ModelHost.h"

#include "ThreadGroup.h"
#include "TodoItemAlarmRunnable.h"
#include "TodoItemView.h"

std::unique_ptr<TodoItemView> ModelHost::createItemView(TodoItem&) { return nullptr; }

void ModelHost::startThread(const std::shared_ptr<StoppableRunnable>& runnable) { ThreadGroup::start(runnable); }

std::chrono::milliseconds ModelHost::alarmCheckInterval() const {
    return std::chrono::milliseconds(TodoItemAlarmRunnable::LONGEST_WAIT);
}
