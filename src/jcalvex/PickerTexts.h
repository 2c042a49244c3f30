#pragma once
// The picker's own text resource "jcalvexpicker".
#include "utils/core/Nls.h"

class PickerTexts {
public:
    static const Nls& nls();
    static QString get(const QString& key) { return nls().get(key); }
};
