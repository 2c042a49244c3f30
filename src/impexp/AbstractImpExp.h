#pragma once
// What both formats share: the file and the live list around a format that itself only turns
// bytes into records and records into bytes. An export is built whole before the file is
// touched and then written as an OutputFile: a regular file is replaced only by a complete
// one, so a failed export never damages the file that was there, and a device or a link to
// one is written to, never replaced.
#include "ImpExp.h"
#include "TodoRecord.h"
#include "model/FileOps.h"

#include <QByteArray>
#include <memory>
#include <vector>

class ModelHost;
class RecordSink;
class TodoItem;

class AbstractImpExp : public ImpExp {
public:
    explicit AbstractImpExp(ModelHost& host, FileOps& files = FileOps::system()) : _host(host), _files(files) {}

    int doImport(const QString& file) override;
    int doExport(const QString& file) override;

    // The format itself. read passes each record to the sink as soon as it is read and returns
    // how many it passed; now is the current time (ms since 1970 UTC). Both throw Failure.
    virtual int read(const QByteArray& bytes, RecordSink& sink, qint64 now) = 0;
    virtual QByteArray write(const std::vector<TodoRecord>& records, qint64 now) = 0;

protected:
    virtual TodoRecord recordOf(const std::shared_ptr<TodoItem>& item);
    ModelHost& host() const { return _host; }

private:
    ModelHost& _host;
    FileOps& _files;
};
