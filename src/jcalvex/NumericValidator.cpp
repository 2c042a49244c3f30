/*
 * Accepts up to five digits or colons with no check of order or range, so "99:99" and "::" pass.
 */
#include "NumericValidator.h"

bool NumericValidator::isAcceptable(const QString& text) {
    if (text.size() > MAX_LENGTH)
        return false;
    for (QChar c : text) {
        if (!c.isDigit() && c != u':')
            return false;
    }
    return true;
}

QValidator::State NumericValidator::validate(QString& input, int& /*pos*/) const {
    return isAcceptable(input) ? Acceptable : Invalid;
}
