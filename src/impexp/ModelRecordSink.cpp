/*
 * Creates an item from each record, appends it to the host's model, and only after that schedules
 * its alarm when it has one.
 */
#include "ModelRecordSink.h"

#include "model/ModelHost.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"

void ModelRecordSink::add(const TodoRecord& record) {
    auto item = TodoItem::create(_host, record.summary, record.text, record.alarm, record.completed);
    _host.model()->add(item);
    if (record.alarm != 0)
        item->scheduleAlarm();
}
