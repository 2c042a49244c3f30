#pragma once
// Gives a command its texts from the text resource by key prefix: prefix + "-name" (the text),
// prefix + "-tooltip" (the tool tip) and, when present and not empty, prefix + "-mnemonic"
// (the first character, upper-cased, marked in the text).
#include <QString>
#include <optional>

class QAction;
class Nls;

class Helper {
public:
    static void setBasicActionValues(QAction& action, const QString& prefix, const Nls& nls);

    // The mnemonic character a command gets from its resource text, if any.
    static std::optional<QChar> mnemonicOf(const QString& resourceText);
    // Qt's form of a text with a mnemonic: literal '&' doubled and '&' before the first
    // occurrence of the character in either case; unchanged without one.
    static QString mnemonicText(const QString& text, std::optional<QChar> mnemonic);

    // The property under which a command keeps its mnemonic character code.
    static constexpr const char* MNEMONIC_KEY = "MnemonicKey";
};
