/*
 * Loads the picker's text resource on first use and keeps it for later calls.
 */
#include "PickerTexts.h"

const Nls& PickerTexts::nls() {
    static const Nls texts = Nls::load(QStringLiteral(":/jcalvexpicker.properties"));
    return texts;
}
