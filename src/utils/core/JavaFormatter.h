#pragma once
// printf-style formatting of the texts in the text resources: %s, %d, %N$s, %N$d, %% and %n.
// Numbered arguments may leave gaps (the status bar text uses only some of its arguments),
// which the C library's printf cannot do. The format always comes from the resource; user
// text is only ever an argument.
#include <QString>
#include <initializer_list>
#include <variant>
#include <vector>

class FormatArg {
public:
    FormatArg(const QString& s) : _value(s) {}
    FormatArg(const char* s) : _value(QString::fromUtf8(s)) {}
    FormatArg(int n) : _value(static_cast<qint64>(n)) {}
    FormatArg(long n) : _value(static_cast<qint64>(n)) {}
    FormatArg(long long n) : _value(static_cast<qint64>(n)) {}
    FormatArg(unsigned n) : _value(static_cast<qint64>(n)) {}
    FormatArg(unsigned long n) : _value(static_cast<qint64>(n)) {}

    bool isNumber() const { return std::holds_alternative<qint64>(_value); }
    QString text() const;
    qint64 number() const { return std::get<qint64>(_value); }

private:
    std::variant<QString, qint64> _value;
};

class JavaFormatter {
public:
    // Throws FormatFailure when the format is malformed or does not fit its arguments.
    static QString format(const QString& format, const std::vector<FormatArg>& args);
    static QString format(const QString& fmt, std::initializer_list<FormatArg> args) {
        return format(fmt, std::vector<FormatArg>(args));
    }
};
