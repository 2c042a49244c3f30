#include "LightweightFont.h"

namespace {

// The toolkit-independent font names a stored description may carry.
bool applyLogicalName(QFont& font, const QString& name) {
    const QString n = name.toLower();
    if (n == u"default" || n == u"dialog" || n == u"sansserif") {
        font.setStyleHint(QFont::SansSerif);
        font.setFamily(QStringLiteral("Sans Serif"));
        return true;
    }
    if (n == u"serif") {
        font.setStyleHint(QFont::Serif);
        font.setFamily(QStringLiteral("Serif"));
        return true;
    }
    if (n == u"monospaced" || n == u"dialoginput") {
        font.setStyleHint(QFont::Monospace);
        font.setFamily(QStringLiteral("Monospace"));
        return true;
    }
    return false;
}

} // namespace

LightweightFont::LightweightFont(const QFont& font)
    : _name(font.family()), _size(font.pointSize()),
      _style((font.bold() ? BOLD : 0) | (font.italic() ? ITALIC : 0)) {}

QFont LightweightFont::getFont() const {
    QFont font;
    const QString name = _name.value_or(QStringLiteral("Default"));
    if (!applyLogicalName(font, name))
        font.setFamily(name);
    const int style = (_style & ~(BOLD | ITALIC)) != 0 ? PLAIN : _style;
    font.setBold((style & BOLD) != 0);
    font.setItalic((style & ITALIC) != 0);
    if (_size > 0)
        font.setPointSize(_size);
    return font;
}
