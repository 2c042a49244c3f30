#pragma once
#include "utils/core/Failure.h"

// Dragged data was asked for in a format it does not offer.
class UnsupportedFlavorFailure : public Failure {
public:
    explicit UnsupportedFlavorFailure(const QString& format)
        : Failure(QStringLiteral("UnsupportedFlavorFailure"), format) {}
};
