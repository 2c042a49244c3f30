#pragma once
// A font description that can be stored: name, point size and style (0 plain, 1 bold,
// 2 italic, 3 both).
//
// Besides real family names a stored name may be one of the toolkit-independent logical names
// ("Dialog", "DialogInput", "Monospaced", "SansSerif", "Serif", and "Default" for no name; any
// letter case). A logical name keeps its text in the font (QFont::family() answers it, so it
// is stored back unchanged) and is drawn with the matching generic family.
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class LightweightFont {
public:
    static constexpr int PLAIN = 0;
    static constexpr int BOLD = 1;
    static constexpr int ITALIC = 2;

    LightweightFont() = default;
    LightweightFont(std::optional<QString> name, int size, int style)
        : _name(std::move(name)), _size(size), _style(style) {}
    explicit LightweightFont(const QFont& font);

    // The described font: the logical "Default" font when no name is stored, plain when the
    // style holds any bit other than bold and italic.
    QFont getFont() const;

    // The logical names a font chooser offers besides the installed families.
    static const QStringList& logicalNames();
    static bool isLogicalName(const QString& name);
    // A font of that family or logical name, style and point size (size <= 0: the default
    // size); the style rules of getFont().
    static QFont makeFont(const QString& name, int style, int size);

    const std::optional<QString>& name() const { return _name; }
    int size() const { return _size; }
    int style() const { return _style; }

    bool operator==(const LightweightFont&) const = default;

private:
    std::optional<QString> _name;
    int _size = 0;
    int _style = 0;
};
