#pragma once
// One to-do item as the import and export formats see it.
#include <QString>
#include <QtGlobal>

struct TodoRecord {
    QString summary;
    QString text;
    qint64 alarm = 0; // ms since 1970 UTC; 0 = no alarm
    bool completed = false;
    // Identifies the item for the rest of this run (iCalendar UIDs); 0 when not needed.
    quint64 id = 0;

    bool operator==(const TodoRecord&) const = default;
};
