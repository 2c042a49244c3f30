#pragma once
// The time field accepts at most five characters, each a digit (of any script) or ':'. An
// edit that would break this is refused as a whole, so a bad paste changes nothing.
#include <QValidator>

class NumericValidator : public QValidator {
    Q_OBJECT
public:
    static constexpr int MAX_LENGTH = 5;

    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    static bool isAcceptable(const QString& text);
};
