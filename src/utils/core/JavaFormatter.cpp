/*
 * Formats in one pass: literal characters are copied, and each '%' is followed by an optional
 * 1-based index ending in '$' and then a conversion. Anything malformed or unmatched throws
 * FormatFailure.
 */
#include "JavaFormatter.h"

#include "Failure.h"

// Numbers are written in plain decimal.
QString FormatArg::text() const {
    if (isNumber())
        return QString::number(number());
    return std::get<QString>(_value);
}

QString JavaFormatter::format(const QString& fmt, const std::vector<FormatArg>& args) {
    QString out;
    out.reserve(fmt.size() + 16);
    // Counts unnumbered specifiers only, apart from numbered ones: "%2$s %s" reads argument 2 and
    // then argument 1.
    std::size_t ordinary = 0;
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (++i >= fmt.size())
            throw FormatFailure(QStringLiteral("Format specifier at end of \"%1\"").arg(fmt));
        // Optional argument index: digits followed by '$'.
        int j = i;
        while (j < fmt.size() && fmt[j].isDigit())
            ++j;
        std::size_t index = 0;
        bool explicitIndex = false;
        // Digits count as an index only when followed by '$'; otherwise the first digit is taken
        // as the conversion and rejected.
        if (j > i && j < fmt.size() && fmt[j] == u'$') {
            index = fmt.mid(i, j - i).toULongLong();
            if (index == 0)
                throw FormatFailure(QStringLiteral("Illegal argument index 0 in \"%1\"").arg(fmt));
            explicitIndex = true;
            i = j + 1;
            if (i >= fmt.size())
                throw FormatFailure(QStringLiteral("Format specifier at end of \"%1\"").arg(fmt));
        }
        const QChar conversion = fmt[i];
        // %% and %n exist only in unnumbered form; "%1$%" is rejected as an unknown conversion.
        if (!explicitIndex && conversion == u'%') {
            out += u'%';
            continue;
        }
        if (!explicitIndex && conversion == u'n') {
            out += u'\n';
            continue;
        }
        if (conversion != u's' && conversion != u'd')
            throw FormatFailure(QStringLiteral("Unknown format conversion '%1' in \"%2\"").arg(conversion).arg(fmt));
        // The index is 1-based: %3$s reads args[2].
        const std::size_t slot = explicitIndex ? index - 1 : ordinary++;
        if (slot >= args.size())
            throw FormatFailure(QStringLiteral("Missing argument %1 for \"%2\"").arg(slot + 1).arg(fmt));
        const FormatArg& arg = args[slot];
        // %s accepts numbers too; only %d refuses text.
        if (conversion == u'd' && !arg.isNumber())
            throw FormatFailure(QStringLiteral("%d given a text in \"%1\"").arg(fmt));
        out += arg.text();
    }
    return out;
}
