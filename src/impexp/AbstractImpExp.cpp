#include "AbstractImpExp.h"

#include "ModelRecordSink.h"
#include "model/ExceptionHandler.h"
#include "model/ModelHost.h"
#include "model/OutputFile.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"
#include "utils/core/Failure.h"

#include <new>

int AbstractImpExp::doImport(const QString& file) {
    try {
        // Only a regular file: a pipe nobody writes to would hold the window for ever, and a
        // device such as /dev/zero would be read until memory runs out.
        const QByteArray bytes = _files.readAll(file);
        ModelRecordSink sink(_host);
        return read(bytes, sink, _host.now());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        ExceptionHandler::handleCurrent();
        return -1;
    }
}

int AbstractImpExp::doExport(const QString& file) {
    try {
        TodoModel& model = *_host.model();
        std::vector<TodoRecord> records;
        const int size = model.getSize();
        records.reserve(std::size_t(size));
        for (int i = 0; i < size; ++i)
            records.push_back(recordOf(model.getItem(i)));
        // Exported files go on to other programs, so they get the modes files usually get.
        OutputFile::write(file, write(records, _host.now()), _files, OutputFile::Permissions::USUAL);
        return model.getSize();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        ExceptionHandler::handleCurrent();
        return -1;
    }
}

TodoRecord AbstractImpExp::recordOf(const std::shared_ptr<TodoItem>& item) {
    const TodoItem::Fields f = item->storedFields();
    return {f.summary.value_or(QString()), f.text.value_or(QString()), f.alarm, f.completed};
}
