#pragma once
// Fonts named "Dialog" (a logical font name, not a real family) become an 11 point plain sans
// serif.
#include <QFont>
#include <optional>

class QWidget;

class FontCheck {
public:
    // The replacement for a font whose family is "Dialog" in any case; none for any other.
    static std::optional<QFont> replacementFor(const QFont& font);
    static void checkFont(QWidget* component);
};
