#pragma once
// Failures the program survives travel as exceptions of this family; the error handler
// shows their type name and message.
#include <QString>
#include <exception>
#include <optional>
#include <string>

class Failure : public std::exception {
public:
    Failure(QString typeName, std::optional<QString> message)
        : _typeName(std::move(typeName)), _message(std::move(message)),
          _what((_typeName + ": " + _message.value_or(QStringLiteral("null"))).toStdString()) {}

    const QString& typeName() const noexcept { return _typeName; }
    const std::optional<QString>& message() const noexcept { return _message; }
    const char* what() const noexcept override { return _what.c_str(); }

private:
    QString _typeName;
    std::optional<QString> _message;
    std::string _what;
};

// A failed file or device operation (open, read, write, flush, sync, close, rename, lock).
class IoFailure : public Failure {
public:
    explicit IoFailure(std::optional<QString> message) : Failure(QStringLiteral("IoFailure"), std::move(message)) {}
};

// A stored document that cannot be turned back into objects (malformed, wrong root, bad value).
class LoadFailure : public Failure {
public:
    explicit LoadFailure(std::optional<QString> message) : Failure(QStringLiteral("LoadFailure"), std::move(message)) {}
};

// A stored file that a save replaced although the program had neither read nor written it;
// its copy was kept, and this tells the user where.
class ReplacedFileFailure : public Failure {
public:
    explicit ReplacedFileFailure(const QString& message) : Failure(QStringLiteral("ReplacedFileFailure"), message) {}
};

// A text key that the text resource does not have.
class MissingResourceFailure : public Failure {
public:
    explicit MissingResourceFailure(const QString& key)
        : Failure(QStringLiteral("MissingResourceFailure"), QStringLiteral("Can't find resource for key ") + key) {}
};

// A printf-style format that does not match its arguments.
class FormatFailure : public Failure {
public:
    explicit FormatFailure(const QString& message) : Failure(QStringLiteral("FormatFailure"), message) {}
};
