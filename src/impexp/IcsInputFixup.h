#pragma once
// Prepares iCalendar bytes for libical, which would otherwise lose what the file holds:
// - lines are unfolded;
// - an alarm trigger written as a bare date-time without "VALUE=DATE-TIME" (as earlier
//   versions of this program and other older writers did) gets the parameter, which libical
//   needs to keep the trigger;
// - a SUMMARY or DESCRIPTION value that begins or ends with blanks or tabs is protected:
//   libical strips white space at both ends of a value. Such a value gets a mark in front,
//   which the reader takes off again (restore), and a lone backslash at the end, which libical
//   drops after it has stripped the line's end.
#include <QByteArray>
#include <QString>

class IcsInputFixup {
public:
    struct Prepared {
        QByteArray bytes;
        // Put before protected values; it occurs nowhere in the file itself.
        QString keepMark;
    };

    static Prepared apply(const QByteArray& bytes);
    // A SUMMARY or DESCRIPTION value as libical read it from the prepared bytes, as the file
    // holds it.
    static QString restore(const QString& value, const QString& keepMark);
};
