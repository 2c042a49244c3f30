#pragma once
// The to-do list as an iCalendar file (RFC 5545, UTF-8, through libical): one VTODO per item
// with SUMMARY, DESCRIPTION, UID, COMPLETED for completed items and a display VALARM with an
// absolute trigger for items with an alarm. Reading takes every component of the file's
// calendars (to-dos, events, journals and any other kind) as an item, with the first absolute
// trigger of a to-do's or event's first alarm. A file that libical would read only in part (a
// NUL byte before the end) or could not free (components nested too deeply) is refused whole.
#include "AbstractImpExp.h"
#include "ItemUids.h"

class ICalendarImpExp : public AbstractImpExp {
public:
    static inline const QByteArray PRODID = QByteArrayLiteral("-//Orbinet//Veskal 1.0//EN");
    static inline const QString EMPTY_CALENDAR_MESSAGE = QStringLiteral("Calendar must contain at least one component");
    // Deeper files are refused: libical frees a component tree recursively, and real calendars
    // nest three or four levels.
    static constexpr int MAX_NESTING = 32;

    using AbstractImpExp::AbstractImpExp;

    QString getFileExtension() const override { return QStringLiteral(".ics"); }
    QString getDescription() const override;

    int read(const QByteArray& bytes, RecordSink& sink, qint64 now) override;
    QByteArray write(const std::vector<TodoRecord>& records, qint64 now) override;

    // "<id>@<the web site's domain>".
    static QByteArray uid(quint64 id);
    // Text as a property value may hold it: line breaks as LF, no other control characters
    // than TAB.
    static QString cleanText(const QString& text);

protected:
    TodoRecord recordOf(const std::shared_ptr<TodoItem>& item) override;

private:
    ItemUids _uids;
};
