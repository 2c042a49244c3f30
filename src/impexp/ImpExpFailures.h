#pragma once
// Why an import or export failed, as the error box shows it.
#include "utils/core/Failure.h"

// A file that is not in the format, or holds a value the format cannot take.
class ParseFailure : public Failure {
public:
    explicit ParseFailure(const QString& message) : Failure(QStringLiteral("ParseFailure"), message) {}
};

// A list the format cannot represent.
class ValidationFailure : public Failure {
public:
    explicit ValidationFailure(const QString& message) : Failure(QStringLiteral("ValidationFailure"), message) {}
};
