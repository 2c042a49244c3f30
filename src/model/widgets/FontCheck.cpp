/*
 * Swaps a widget's font only when its family is "Dialog", matched in any case; a null widget or
 * any other font is left alone.
 */
#include "FontCheck.h"

#include <QWidget>

std::optional<QFont> FontCheck::replacementFor(const QFont& font) {
    if (font.family().compare(QStringLiteral("Dialog"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QFont sans(QStringLiteral("SansSerif"), 11, QFont::Normal, false);
    sans.setStyleHint(QFont::SansSerif);
    return sans;
}

void FontCheck::checkFont(QWidget* component) {
    if (!component)
        return;
    if (auto replacement = replacementFor(component->font()))
        component->setFont(*replacement);
}
