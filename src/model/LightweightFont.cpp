/*
 * Turns stored font descriptions into QFonts: a name found case-insensitively in the logical table
 * gets its generic family and style hint, and any other name is used as a plain family.
 */
#include "LightweightFont.h"

namespace {

struct LogicalFont {
    const char16_t* name;
    const char16_t* generic; // the fontconfig family it is drawn with
    QFont::StyleHint hint;
};

// "Default" is in the table but not in logicalNames, so it is honoured when stored but never
// offered in a chooser.
constexpr LogicalFont LOGICAL_FONTS[] = {
    {u"Default", u"Sans Serif", QFont::SansSerif},  {u"Dialog", u"Sans Serif", QFont::SansSerif},
    {u"SansSerif", u"Sans Serif", QFont::SansSerif}, {u"Serif", u"Serif", QFont::Serif},
    {u"Monospaced", u"Monospace", QFont::Monospace}, {u"DialogInput", u"Monospace", QFont::Monospace},
};

const LogicalFont* logicalFont(const QString& name) {
    for (const LogicalFont& f : LOGICAL_FONTS) {
        if (name.compare(QString::fromUtf16(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

} // namespace

// The first family is kept as given, so a font made from a logical name is stored back under that
// name; the style is rebuilt from bold and italic alone.
LightweightFont::LightweightFont(const QFont& font)
    : _name(font.family()), _size(font.pointSize()),
      _style((font.bold() ? BOLD : 0) | (font.italic() ? ITALIC : 0)) {}

QFont LightweightFont::getFont() const { return makeFont(_name.value_or(QStringLiteral("Default")), _style, _size); }

const QStringList& LightweightFont::logicalNames() {
    static const QStringList names{QStringLiteral("Dialog"), QStringLiteral("DialogInput"),
                                   QStringLiteral("Monospaced"), QStringLiteral("SansSerif"), QStringLiteral("Serif")};
    return names;
}

bool LightweightFont::isLogicalName(const QString& name) { return logicalFont(name) != nullptr; }

QFont LightweightFont::makeFont(const QString& name, int style, int size) {
    QFont font;
    if (const LogicalFont* logical = logicalFont(name)) {
        // The logical name comes first so the font still answers it; the generic family and
        // the hint decide what is drawn.
        font.setFamilies({name, QString::fromUtf16(logical->generic)});
        font.setStyleHint(logical->hint);
    } else {
        font.setFamily(name);
    }
    // Any unknown bit makes the whole style plain: style 5 has bit 4 set, so the font is neither
    // bold nor italic, while 3 gives both.
    const int s = (style & ~(BOLD | ITALIC)) != 0 ? PLAIN : style;
    font.setBold((s & BOLD) != 0);
    font.setItalic((s & ITALIC) != 0);
    if (size > 0)
        font.setPointSize(size);
    return font;
}
