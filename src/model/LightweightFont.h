#pragma once
// A font description that can be stored: name, point size and style (0 plain, 1 bold,
// 2 italic, 3 both).
#include <QFont>
#include <QString>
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

    const std::optional<QString>& name() const { return _name; }
    int size() const { return _size; }
    int style() const { return _style; }

    bool operator==(const LightweightFont&) const = default;

private:
    std::optional<QString> _name;
    int _size = 0;
    int _style = 0;
};
