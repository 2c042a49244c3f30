/*
 * Builds a command's name, tool tip and mnemonic from the text resource and marks the mnemonic in
 * Qt's ampersand form.
 */
#include "Helper.h"

#include "utils/core/Nls.h"

#include <QAction>

std::optional<QChar> Helper::mnemonicOf(const QString& resourceText) {
    if (resourceText.isEmpty())
        return std::nullopt;
    // Only the first character counts, so "save" gives 'S'.
    return resourceText.at(0).toUpper();
}

QString Helper::mnemonicText(const QString& text, std::optional<QChar> mnemonic) {
    QString escaped = text;
    // Literal ampersands are doubled first, so Qt never reads one of them as a mnemonic marker.
    escaped.replace(u'&', QStringLiteral("&&"));
    if (!mnemonic)
        return escaped;
    // Example: "Save & Exit" with 'x' escapes to "Save && Exit"; the loop skips the doubled pair
    // and marks the first x, giving "Save && E&xit".
    for (int i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == u'&') {
            ++i; // skip the doubled ampersand
            continue;
        }
        // If the character never occurs, the text stays escaped with no mark.
        if (escaped[i].toUpper() == mnemonic->toUpper()) {
            escaped.insert(i, u'&');
            break;
        }
    }
    return escaped;
}

void Helper::setBasicActionValues(QAction& action, const QString& prefix, const Nls& nls) {
    const QString name = nls.get(prefix + QStringLiteral("-name"));
    const QString tooltip = nls.get(prefix + QStringLiteral("-tooltip"));
    std::optional<QChar> mnemonic;
    if (auto text = nls.find(prefix + QStringLiteral("-mnemonic")))
        mnemonic = mnemonicOf(*text);
    action.setText(mnemonicText(name, mnemonic));
    // The icon text is the plain name, without any ampersand escaping.
    action.setIconText(name);
    action.setToolTip(tooltip);
    // The mnemonic is also stored as its character code under MNEMONIC_KEY, so it can be read back
    // from the action.
    if (mnemonic)
        action.setProperty(MNEMONIC_KEY, mnemonic->unicode());
}
