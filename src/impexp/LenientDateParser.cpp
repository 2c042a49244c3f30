/*
 * Reads dates and times written to a QLocale-style pattern, leniently: blanks before fields are
 * skipped, and month names, day names and AM/PM may take several forms. The pattern is split into
 * tokens once. parse hands the tokens in order to readToken, which advances one shared position
 * and fills a Values record. parse then checks that record and turns it into milliseconds through
 * LocalCalendar. Two-digit years fall into a hundred-year window starting eighty years before now.
 */
#include "LenientDateParser.h"

#include "jcalvex/LocalCalendar.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace {

// Fields read as digits: not month or day names of three letters or more, and not the zone field.
// A number field directly before one of these stops at its own width.
bool isNumberField(const LenientDateParser::Token& t) {
    return t.kind == LenientDateParser::Token::Kind::Field && !(t.letter == u'M' && t.count >= 3) &&
           !(t.letter == u'd' && t.count >= 3) && t.letter != u't';
}

// The longest of the candidates the text starts with (ignoring case): its index and length.
std::optional<std::pair<int, qsizetype>> matchLongest(QStringView text, const QStringList& candidates) {
    // A candidate no longer than the best so far is skipped, so among equal lengths the lowest
    // index wins. Callers decode the index by its position in lists built in fixed groups.
    std::optional<std::pair<int, qsizetype>> best;
    for (int i = 0; i < candidates.size(); ++i) {
        const QString& c = candidates[i];
        if (c.isEmpty() || (best && c.size() <= best->second))
            continue;
        if (text.startsWith(c, Qt::CaseInsensitive))
            best = std::make_pair(i, c.size());
    }
    return best;
}

} // namespace

// Holds what readToken gathers. A field the pattern lacks keeps its default here, so a pattern
// without a year reads 1970 and one without a time reads midnight.
struct LenientDateParser::Values {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    std::optional<bool> pm;
    bool twelveHour = false;
    bool hasTime = false;
    bool ambiguousYear = false; // two digits equal to the start of the hundred-year window
};

LenientDateParser::LenientDateParser(const QString& pattern, const QLocale& locale, qint64 now)
    : _tokens(tokenize(pattern)), _locale(locale) {
    // The window starts here, in local time. Its year places two-digit years, and its instant
    // settles the one year that could fall on either side.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(now, Qt::LocalTime).addYears(-80);
    _centuryStartYear = start.date().year();
    _centuryStart = start.toMSecsSinceEpoch();
}

// Splits the pattern into runs of a single field letter ("yyyy" is one token of count 4), AM/PM
// markers ("AP" in any case, or a lone "A" or "a") and literal text. Neighbouring literal pieces
// merge into one token.
std::vector<LenientDateParser::Token> LenientDateParser::tokenize(const QString& pattern) {
    std::vector<Token> tokens;
    const auto literal = [&tokens](const QString& text) {
        if (!tokens.empty() && tokens.back().kind == Token::Kind::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({Token::Kind::Literal, QChar(), 0, text});
    };
    const QString fieldLetters = QStringLiteral("dMyhHmszt");
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // Quoted text; '' stands for one quote, inside quotes or out.
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString text;
            ++i;
            while (i < pattern.size()) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += pattern[i++];
            }
            literal(text);
        } else if (fieldLetters.contains(c)) {
            qsizetype j = i;
            while (j < pattern.size() && pattern[j] == c)
                ++j;
            tokens.push_back({Token::Kind::Field, c, int(j - i), QString()});
            i = j;
        } else if (c == u'A' || c == u'a') {
            const bool pair = i + 1 < pattern.size() && (pattern[i + 1] == u'P' || pattern[i + 1] == u'p');
            tokens.push_back({Token::Kind::AmPm, QChar(), 0, pattern.mid(i, pair ? 2 : 1)});
            i += pair ? 2 : 1;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    return tokens;
}

// Turns tokens back into a pattern. Literal text holding letters or quotes is quoted, with each
// quote doubled, so tokenize reads it as literal text again and not as fields.
QString LenientDateParser::pattern(const std::vector<Token>& tokens) {
    QString out;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Kind::Field: out += QString(t.count, t.letter); break;
        case Token::Kind::AmPm: out += t.text; break;
        case Token::Kind::Literal: {
            bool plain = true;
            for (QChar c : t.text)
                plain = plain && !c.isLetter() && c != u'\'';
            if (plain) {
                out += t.text;
            } else {
                QString quoted = t.text;
                quoted.replace(u'\'', QStringLiteral("''"));
                out += u'\'' + quoted + u'\'';
            }
            break;
        }
        }
    }
    return out;
}

QString LenientDateParser::shortDateFormat(const QLocale& locale) { return locale.dateFormat(QLocale::ShortFormat); }

// With "HH:mm:ss t" this gives "HH:mm": ss takes the ":" before it with it, and t takes the blank
// before it.
QString LenientDateParser::shortTimeFormat(const QLocale& locale) {
    std::vector<Token> kept;
    for (const Token& t : tokenize(locale.timeFormat(QLocale::ShortFormat))) {
        const bool dropped = t.kind == Token::Kind::Field && (t.letter == u's' || t.letter == u'z' || t.letter == u't');
        if (!dropped) {
            kept.push_back(t);
            continue;
        }
        // The separator before a dropped field goes with it (":ss", " t").
        if (!kept.empty() && kept.back().kind == Token::Kind::Literal) {
            // Only a literal made wholly of punctuation or white space counts as a separator; one
            // with letters or digits stays.
            bool separator = true;
            for (QChar c : kept.back().text)
                separator = separator && !c.isLetterOrNumber();
            if (separator)
                kept.pop_back();
        }
    }
    // A separator left at the end ("HH:mm:ss t" loses both) goes too.
    while (!kept.empty() && kept.back().kind == Token::Kind::Literal && kept.back().text.trimmed().isEmpty())
        kept.pop_back();
    return pattern(kept);
}

// Reads one token at pos, moves pos past what it used and stores field values in v. A false result
// means the text does not fit the pattern.
bool LenientDateParser::readToken(std::size_t index, QStringView text, qsizetype& pos, Values& v) const {
    const Token& t = _tokens[index];
    // Blanks and tabs before a field do not count, as in the readers these files come from.
    if (t.kind != Token::Kind::Literal)
        while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t'))
            ++pos;
    const QStringView rest = text.mid(pos);
    switch (t.kind) {
    case Token::Kind::Literal: {
        qsizetype p = pos;
        for (qsizetype k = 0; k < t.text.size();) {
            if (t.text[k].isSpace()) {
                // A run of blanks in the pattern matches a run of white space in the text.
                while (k < t.text.size() && t.text[k].isSpace())
                    ++k;
                const qsizetype before = p;
                while (p < text.size() && text[p].isSpace())
                    ++p;
                if (p == before)
                    return false;
            } else {
                // Every other pattern character must match exactly, letter case included.
                if (p >= text.size() || text[p] != t.text[k])
                    return false;
                ++p;
                ++k;
            }
        }
        pos = p;
        return true;
    }
    case Token::Kind::AmPm: {
        const QStringList markers = {_locale.amText(), _locale.pmText(), QStringLiteral("AM"), QStringLiteral("PM")};
        const auto m = matchLongest(rest, markers);
        if (!m)
            return false;
        // Even indexes are AM and odd ones PM, whether the locale's text or the English one
        // matched.
        v.pm = m->first % 2 == 1;
        pos += m->second;
        return true;
    }
    case Token::Kind::Field: break;
    }

    if (t.letter == u'M' && t.count >= 3) {
        QStringList names;
        for (int month = 1; month <= 12; ++month)
            names << _locale.monthName(month, QLocale::LongFormat) << _locale.monthName(month, QLocale::ShortFormat)
                  << _locale.standaloneMonthName(month, QLocale::LongFormat)
                  << _locale.standaloneMonthName(month, QLocale::ShortFormat);
        const auto m = matchLongest(rest, names);
        if (!m)
            return false;
        // Each month has four names in a fixed order, so index 9 (the third month's short format
        // name) gives 9 / 4 + 1 = 3.
        v.month = m->first / 4 + 1;
        pos += m->second;
        return true;
    }
    if (t.letter == u'd' && t.count >= 3) {
        QStringList names;
        for (int day = 1; day <= 7; ++day)
            names << _locale.dayName(day, QLocale::LongFormat) << _locale.dayName(day, QLocale::ShortFormat)
                  << _locale.standaloneDayName(day, QLocale::LongFormat)
                  << _locale.standaloneDayName(day, QLocale::ShortFormat);
        const auto m = matchLongest(rest, names);
        if (!m)
            return false;
        pos += m->second; // the weekday says nothing the date does not
        return true;
    }
    if (t.letter == u't')
        return true; // never in the patterns read here

    // A number. Directly followed by another number field it takes only its own width.
    const bool abutting = index + 1 < _tokens.size() && isNumberField(_tokens[index + 1]);
    // In "HHmm" the hour is abutting and takes at most two digits, so "0930" reads as hour 9 and
    // minute 30. A field not followed by a number field takes up to nine digits.
    const qsizetype maxDigits = abutting ? t.count : 9;
    qint64 value = 0;
    qsizetype digits = 0;
    while (digits < maxDigits && pos + digits < text.size() && text[pos + digits].digitValue() >= 0)
        value = value * 10 + text[pos + digits++].digitValue();
    if (digits == 0 || (!abutting && pos + digits < text.size() && text[pos + digits].digitValue() >= 0))
        return false; // no number, or one too long to be a date field
    pos += digits;
    const int n = int(value);
    switch (t.letter.unicode()) {
    case u'y':
        // Take a window starting in 1950. Then "51" gives 1951, and "49" gives 1900 + 49 + 100 =
        // 2049. "50" gives 1950 with ambiguousYear set, since that year has days on both sides of
        // the window's start.
        if (t.count <= 2 && digits == 2) {
            const int ambiguous = _centuryStartYear % 100;
            v.ambiguousYear = n == ambiguous;
            v.year = n + (_centuryStartYear / 100) * 100 + (n < ambiguous ? 100 : 0);
        } else {
            v.year = n;
        }
        return true;
    case u'M': v.month = n; return true;
    case u'd': v.day = n; return true;
    case u'h':
        v.hour = n;
        v.twelveHour = true;
        v.hasTime = true;
        return true;
    case u'H':
        v.hour = n;
        v.hasTime = true;
        return true;
    case u'm':
        v.minute = n;
        v.hasTime = true;
        return true;
    default: return true; // seconds and fractions: read, not used
    }
}

// Every token must match in order. Text after the last token is not looked at, so trailing input
// is accepted.
std::optional<qint64> LenientDateParser::parse(QStringView text) const {
    Values v;
    qsizetype pos = 0;
    for (std::size_t i = 0; i < _tokens.size(); ++i)
        if (!readToken(i, text, pos, v))
            return std::nullopt;

    // QDate refuses month 13 or a 31st in a 30-day month, so such input fails here rather than
    // rolling over.
    const QDate date(v.year, v.month, v.day);
    if (!date.isValid())
        return std::nullopt;
    // A year so far out that no instant holds it (some hundred million years) would come back
    // as a time in 1970; the day either side is looked at when the local offset is found.
    const auto holdable = [](const QDate& d) { return QDateTime(d, QTime(0, 0), QTimeZone::utc()).isValid(); };
    if (!holdable(date.addDays(-2)) || !holdable(date.addDays(2)))
        return std::nullopt;
    int hour = v.hour;
    // Twelve-hour values run from 0 to 12. Hour 12 becomes 0 and PM then adds 12, so 12 AM is hour
    // 0 and 12 PM is hour 12. Without a marker, the hour counts as AM.
    if (v.twelveHour) {
        if (hour > 12)
            return std::nullopt;
        hour %= 12;
        if (v.pm.value_or(false))
            hour += 12;
    } else if (hour > 23) {
        return std::nullopt;
    }
    if (v.minute > 59)
        return std::nullopt;
    const auto instant = [&](int year) {
        return v.hasTime ? LocalCalendar::instant(year, v.month - 1, v.day, hour, v.minute)
                         : LocalCalendar::midnight(year, v.month - 1, v.day);
    };
    qint64 result = instant(v.year);
    // Only a day of the window's first year that lies before the window's start moves a century
    // on, for example 1950 to 2050. It moves only if that day also exists in the later year.
    if (v.ambiguousYear && result < _centuryStart && QDate(v.year + 100, v.month, v.day).isValid())
        result = instant(v.year + 100);
    return result;
}
