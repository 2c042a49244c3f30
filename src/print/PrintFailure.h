#pragma once
// Printing could not be started or carried on (the printer or the output file refused).
#include "utils/core/Failure.h"

class PrintFailure : public Failure {
public:
    explicit PrintFailure(const QString& message) : Failure(QStringLiteral("PrintFailure"), message) {}
};
