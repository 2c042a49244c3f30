#pragma once
// Prepares iCalendar bytes for libical, which would otherwise lose what the file holds:
// - lines are unfolded;
// - an alarm trigger written as a bare date-time without "VALUE=DATE-TIME" (as earlier
//   versions of this program and other older writers did) gets the parameter, which libical
//   needs to keep the trigger;
// - in a SUMMARY or DESCRIPTION value, a backslash before a character that has no escape of
//   its own (such as "\:", which several writers emit) goes, so that the character stays:
//   libical would turn it into a blank;
// - a SUMMARY or DESCRIPTION value that is empty or begins or ends with blanks or tabs is
//   protected: libical drops an empty value and strips white space at both ends of a value.
//   Such a value gets a mark in front, which the reader takes off again (restore), and, when
//   it ends in a blank, a lone backslash at the end, which libical drops after it has stripped
//   the line's end.
// It also measures how deeply the components nest.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class IcsInputFixup {
public:
    // A UTF-8 byte-order mark, which libical skips ahead of the first line.
    static constexpr QByteArrayView BYTE_ORDER_MARK{"\xEF\xBB\xBF"};

    struct Prepared {
        QByteArray bytes;
        // Put before protected values; it occurs nowhere in the file itself.
        QString keepMark;
        // The most BEGIN lines open at one time (any line that libical might take for a BEGIN
        // counts).
        int nesting = 0;
    };

    static Prepared apply(const QByteArray& bytes);
    // A SUMMARY or DESCRIPTION value as libical read it from the prepared bytes, as the file
    // holds it.
    static QString restore(const QString& value, const QString& keepMark);
};
