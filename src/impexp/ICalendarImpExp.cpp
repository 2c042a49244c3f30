#include "ICalendarImpExp.h"

#include "IcalPtr.h"
#include "IcsInputFixup.h"
#include "IcsLineFolding.h"
#include "ImpExpFailures.h"
#include "RecordSink.h"
#include "jcalvex/LocalCalendar.h"
#include "model/Constants.h"
#include "model/ModelHost.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <cstring>

namespace {

icaltimetype utcTime(qint64 ms) {
    // Whole seconds, rounded down also before 1970.
    const qint64 seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    return icaltime_from_timet_with_zone(time_t(seconds), 0, icaltimezone_get_utc_timezone());
}

// An absolute trigger at the whole second. libical turns a date-time after the year 3000 that
// it is handed into zeros (which no reader takes, this one neither), but keeps one it reads
// from text; so the value is made from its text.
icalproperty* absoluteTrigger(qint64 ms, const QString& summary) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    const QDate date = at.date();
    const QTime time = at.time();
    // The form has four digits for the year.
    if (date.year() < 1 || date.year() > 9999)
        throw ValidationFailure(QStringLiteral("The alarm of \"%1\" lies outside the years an iCalendar file can hold")
                                    .arg(summary));
    const QByteArray text = QString::asprintf("%04d%02d%02dT%02d%02d%02dZ", date.year(), date.month(), date.day(),
                                              time.hour(), time.minute(), time.second())
                                .toLatin1();
    icalvalue* value = icalvalue_new_from_string(ICAL_DATETIME_VALUE, text.constData());
    if (!value)
        throw ValidationFailure(QStringLiteral("The calendar could not be written"));
    icalproperty* trigger = icalproperty_new(ICAL_TRIGGER_PROPERTY);
    icalproperty_set_value(trigger, value);
    return trigger;
}

void addText(icalcomponent* component, icalproperty* (*make)(const char*), const QString& text) {
    const QByteArray utf8 = ICalendarImpExp::cleanText(text).toUtf8();
    icalcomponent_add_property(component, make(utf8.constData()));
}

// libical replaces a property it cannot read with an X-LIC-ERROR that names it.
bool isErrorAbout(icalproperty* p, const char* name) {
    if (icalproperty_isa(p) != ICAL_XLICERROR_PROPERTY)
        return false;
    const QString message = QString::fromUtf8(icalproperty_get_xlicerror(p));
    const QString n = QString::fromLatin1(name);
    return message.contains(QStringLiteral(" in ") + n + QStringLiteral(" property")) ||
           message.contains(QStringLiteral("for ") + n + QStringLiteral(" property")) ||
           message.contains(QStringLiteral("for property ") + n);
}

bool hasPropertyOrErrorAbout(icalcomponent* c, icalproperty_kind kind, const char* name) {
    if (icalcomponent_get_first_property(c, kind))
        return true;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY))
        if (isErrorAbout(p, name))
            return true;
    return false;
}

QString firstText(icalcomponent* c, icalproperty_kind kind, const QString& absent, const QString& keepMark) {
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    if (!p)
        return absent;
    const char* text = kind == ICAL_SUMMARY_PROPERTY ? icalproperty_get_summary(p) : icalproperty_get_description(p);
    return text ? IcsInputFixup::restore(QString::fromUtf8(text), keepMark) : QString();
}

QString valueText(icalproperty* p) {
    IcalStringPtr text(icalproperty_get_value_as_string_r(p));
    return text ? QString::fromUtf8(text.get()) : QString();
}

qint64 triggerTime(icalproperty* trigger, const QString& summary) {
    const icaltriggertype t = icalproperty_get_trigger(trigger);
    if (icaltime_is_null_time(t.time) || t.time.is_date)
        throw ParseFailure(QStringLiteral("The alarm of \"%1\" is not set at a date and time: %2")
                               .arg(summary, valueText(trigger)));
    if (icaltime_is_utc(t.time))
        return qint64(icaltime_as_timet_with_zone(t.time, icaltimezone_get_utc_timezone())) * 1000;
    // Without a zone, the time is local time here.
    return LocalCalendar::instant(t.time.year, t.time.month - 1, t.time.day, t.time.hour, t.time.minute) +
           qint64(t.time.second) * 1000;
}

// The first trigger of the first alarm of a to-do or event; 0 without one.
qint64 alarmOf(icalcomponent* c, const QString& summary) {
    const icalcomponent_kind kind = icalcomponent_isa(c);
    if (kind != ICAL_VTODO_COMPONENT && kind != ICAL_VEVENT_COMPONENT)
        return 0;
    icalcomponent* alarm = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT);
    if (!alarm)
        return 0;
    for (icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(alarm, ICAL_ANY_PROPERTY)) {
        if (icalproperty_isa(p) == ICAL_TRIGGER_PROPERTY)
            return triggerTime(p, summary);
        if (isErrorAbout(p, "TRIGGER"))
            throw ParseFailure(QStringLiteral("The alarm of \"%1\" is not set at a date and time: %2")
                                   .arg(summary, QString::fromUtf8(icalproperty_get_xlicerror(p))));
    }
    return 0;
}

// libical reads up to the first NUL byte: where anything but padding follows one, where that
// NUL is; else -1.
qsizetype nulBeforeContent(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    const bool padding = nul < 0 || std::all_of(bytes.begin() + nul, bytes.end(), [](char c) {
                             return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
                         });
    return padding ? -1 : nul;
}

// Hands libical the text a line at a time, in the pieces it asks for. Its own generator for a
// string looks for the end of the line again for every piece of 80 bytes, which makes a long
// line (an unfolded body text of a few megabytes) take minutes to hours.
class LineFeed {
public:
    explicit LineFeed(const QByteArray& text) : _text(text.constData()), _end(text.indexOf('\0')) {
        if (_end < 0)
            _end = text.size();
        // A UTF-8 byte-order mark ahead of the first line is skipped, as libical does.
        if (text.startsWith(IcsInputFixup::BYTE_ORDER_MARK))
            _at = IcsInputFixup::BYTE_ORDER_MARK.size();
    }

    static char* next(char* out, size_t size, void* self) { return static_cast<LineFeed*>(self)->next(out, size); }

private:
    char* next(char* out, size_t size) {
        if (_at >= _end || size < 2)
            return nullptr;
        if (_lineEnd <= _at) {
            const void* lf = std::memchr(_text + _at, '\n', std::size_t(_end - _at));
            _lineEnd = lf ? static_cast<const char*>(lf) - _text + 1 : _end;
        }
        const qsizetype n = std::min<qsizetype>(_lineEnd - _at, qsizetype(size) - 1);
        std::memcpy(out, _text + _at, std::size_t(n));
        out[n] = '\0';
        _at += n;
        return out;
    }

    const char* _text;
    qsizetype _end;
    qsizetype _at = 0;
    qsizetype _lineEnd = -1; // one past the LF (or the end) of the line being handed out
};

icalcomponent* parse(const QByteArray& text) {
    LineFeed feed(text);
    icalparser* parser = icalparser_new();
    icalparser_set_gen_data(parser, &feed);
    // As icalparser_parse_string does: malformed data is noted in the tree, not fatal.
    const icalerrorstate state = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    icalcomponent* root = icalparser_parse(parser, &LineFeed::next);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, state);
    icalparser_free(parser);
    return root;
}

} // namespace

QString ICalendarImpExp::getDescription() const { return host().nls(QStringLiteral("icalendar-filetype")); }

QByteArray ICalendarImpExp::uid(quint64 id) {
    static const QByteArray domain = QUrl(Constants::WEBSITE_ADDRESS).host().toUtf8();
    return QByteArray::number(id) + '@' + domain;
}

QString ICalendarImpExp::cleanText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0x7F) {
            // dropped: RFC 5545 allows no other control characters in text
        } else {
            out += QChar(c);
        }
    }
    return out;
}

TodoRecord ICalendarImpExp::recordOf(const std::shared_ptr<TodoItem>& item) {
    TodoRecord record = AbstractImpExp::recordOf(item);
    record.id = _uids.idOf(item);
    return record;
}

QByteArray ICalendarImpExp::write(const std::vector<TodoRecord>& records, qint64 now) {
    // Checked before anything is built or written, so the target stays as it was.
    if (records.empty())
        throw ValidationFailure(EMPTY_CALENDAR_MESSAGE);

    IcalComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent* cal = calendar.get();
    icalcomponent_add_property(cal, icalproperty_new_prodid(PRODID.constData()));
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    icalcomponent_add_property(cal, icalproperty_new_calscale("GREGORIAN"));
    for (const TodoRecord& r : records) {
        // Each new part goes into its parent at once, so the tree owns it from then on.
        icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
        icalcomponent_add_component(cal, todo);
        addText(todo, icalproperty_new_summary, r.summary);
        addText(todo, icalproperty_new_description, r.text);
        icalcomponent_add_property(todo, icalproperty_new_uid(uid(r.id).constData()));
        if (r.completed)
            icalcomponent_add_property(todo, icalproperty_new_completed(utcTime(now)));
        if (r.alarm != 0) {
            icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
            icalcomponent_add_component(todo, alarm);
            icalcomponent_add_property(alarm, absoluteTrigger(r.alarm, r.summary));
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icalcomponent_add_property(alarm, icalproperty_new_duration(icaldurationtype_from_int(60)));
        }
    }
    IcalStringPtr text(icalcomponent_as_ical_string_r(cal));
    if (!text)
        throw ValidationFailure(QStringLiteral("The calendar could not be written"));
    // Folded anew: libical can split a line between its CR and LF.
    return IcsLineFolding::fold(IcsLineFolding::unfold(QByteArray(text.get())));
}

int ICalendarImpExp::read(const QByteArray& bytes, RecordSink& sink, qint64) {
    const qsizetype nul = nulBeforeContent(bytes);
    if (nul >= 0)
        throw ParseFailure(QStringLiteral("Not a valid iCalendar file: it holds a NUL byte (at offset %1)").arg(nul));
    const IcsInputFixup::Prepared prepared = IcsInputFixup::apply(bytes);
    if (prepared.nesting > MAX_NESTING)
        throw ParseFailure(QStringLiteral("Not a valid iCalendar file: its components nest more than %1 levels deep")
                               .arg(MAX_NESTING));
    IcalComponentPtr root(parse(prepared.bytes));
    if (!root)
        throw ParseFailure(QStringLiteral("Not a valid iCalendar file"));

    std::vector<icalcomponent*> calendars;
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else if (icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT) {
        // Several calendars in one file.
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_ANY_COMPONENT))
            calendars.push_back(c);
    }
    if (calendars.empty() || std::any_of(calendars.begin(), calendars.end(), [](icalcomponent* c) {
            return icalcomponent_isa(c) != ICAL_VCALENDAR_COMPONENT;
        }))
        throw ParseFailure(QStringLiteral("Not a valid iCalendar file: it holds no calendar (BEGIN:VCALENDAR)"));

    int count = 0;
    for (icalcomponent* cal : calendars) {
        for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT)) {
            TodoRecord record;
            record.summary = firstText(c, ICAL_SUMMARY_PROPERTY, QStringLiteral("?"), prepared.keepMark);
            record.text = firstText(c, ICAL_DESCRIPTION_PROPERTY, QString(), prepared.keepMark);
            record.completed = hasPropertyOrErrorAbout(c, ICAL_COMPLETED_PROPERTY, "COMPLETED");
            record.alarm = alarmOf(c, record.summary);
            sink.add(record);
            ++count;
        }
    }
    return count;
}
