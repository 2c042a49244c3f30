#pragma once
// Reads key/value text resources in the ".properties" form: comments (# or !), keys ended by
// '=', ':' or white space, backslash escapes (\t \n \r \f \uXXXX, others stand for themselves),
// continuation lines, leading blanks of a value dropped and trailing ones kept. UTF-8 text.
#include <QHash>
#include <QString>

class PropertiesFile {
public:
    static QHash<QString, QString> parse(const QString& text);
    // Reads a file (or ":/" resource); throws IoFailure when it cannot be read.
    static QHash<QString, QString> load(const QString& path);
};
