/*
 * Checks that Helper::setBasicActionValues takes an action's text, tooltip and mnemonic from the
 * "<key>-name", "-tooltip" and "-mnemonic" texts, and throws MissingResourceFailure when the name
 * or tooltip is absent.
 */
#include "actions/Helper.h"
#include "utils/core/Failure.h"
#include "utils/core/Nls.h"

#include <QAction>
#include <gtest/gtest.h>

TEST(Helper, TextsAndMnemonicsFromTheResource) {
    struct Case {
        QHash<QString, QString> texts;
        QString text;
        QVariant mnemonic;
    };
    // The mnemonic marks the first matching letter in either case ("a" gives "S&ave as") and is
    // stored upper case; a literal & is doubled; an absent letter ("Z") leaves the text bare but
    // still sets the property.
    const std::vector<Case> cases = {
        {{{"x-name", "Save as"}, {"x-tooltip", "t"}, {"x-mnemonic", "a"}}, "S&ave as", int('A')},
        {{{"x-name", "Save as"}, {"x-tooltip", "t"}, {"x-mnemonic", ""}}, "Save as", QVariant()},
        {{{"x-name", "Save as"}, {"x-tooltip", "t"}}, "Save as", QVariant()},
        {{{"x-name", "Rock & Roll"}, {"x-tooltip", "t"}, {"x-mnemonic", "R"}}, "&Rock && Roll", int('R')},
        {{{"x-name", "Print..."}, {"x-tooltip", "t"}, {"x-mnemonic", "Z"}}, "Print...", int('Z')},
    };
    for (const auto& c : cases) {
        QAction action;
        Helper::setBasicActionValues(action, "x", Nls(c.texts));
        EXPECT_EQ(action.text(), c.text);
        EXPECT_EQ(action.toolTip(), "t");
        EXPECT_EQ(action.property(Helper::MNEMONIC_KEY), c.mnemonic) << c.text.toStdString();
    }
    QAction action;
    EXPECT_THROW(Helper::setBasicActionValues(action, "x", Nls({{"x-tooltip", "t"}})), MissingResourceFailure);
    EXPECT_THROW(Helper::setBasicActionValues(action, "x", Nls({{"x-name", "n"}})), MissingResourceFailure);
}
