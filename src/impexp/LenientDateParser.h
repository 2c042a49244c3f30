#pragma once
// Reads dates and times written in a locale's date format (Qt's pattern letters), the way
// spreadsheet and mail programs expect them to be read back:
// - numbers are read with any count of digits (a field followed directly by another number
//   field takes as many digits as its pattern has letters), in any script's digits;
// - a year written with exactly two digits for a short-year pattern falls into the hundred
//   years from 80 years before now; any other year is taken as written ("6/14/2006" reads
//   with "M/d/yy");
// - month and weekday names and the AM/PM marker match without regard to case; a blank in
//   the pattern matches any run of white space, and blanks and tabs before a field are
//   skipped;
// - text after the matched part is ignored;
// - fields out of range ("2/30/06", "25:00") do not read, nor does a year too far out for an
//   instant in milliseconds to hold.
// The result is the local time of the default time zone; a wall time inside a daylight-saving
// gap is read with the offset in force before the gap.
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class LenientDateParser {
public:
    LenientDateParser(const QString& pattern, const QLocale& locale, qint64 now);

    // The instant the text starts with; a pattern without time fields gives midnight at the
    // start of that day.
    std::optional<qint64> parse(QStringView text) const;

    // The locale's short date pattern.
    static QString shortDateFormat(const QLocale& locale);
    // The locale's short time pattern without seconds or zone.
    static QString shortTimeFormat(const QLocale& locale);

    struct Token {
        enum class Kind { Literal, Field, AmPm } kind;
        QChar letter;   // Field: d M y h H m s z t
        int count = 0;  // Field: how many letters
        QString text;   // Literal: the text; AmPm: the pattern letters
    };
    static std::vector<Token> tokenize(const QString& pattern);
    static QString pattern(const std::vector<Token>& tokens);

private:
    struct Values;
    bool readToken(std::size_t index, QStringView text, qsizetype& pos, Values& values) const;

    std::vector<Token> _tokens;
    QLocale _locale;
    int _centuryStartYear;
    qint64 _centuryStart;
};
