/*
 * Measures fonts and lays text out with Qt on the paint device given at construction, for the
 * printout's page layout. Every measurement goes through deviceFont, which resolves each requested
 * font for the device once and keeps the pair in a list searched by equality. layoutLine lays text
 * out as one unwrapped line. breakLines lets QTextLayout cut a paragraph into lines of a given
 * width. Both hand each line back as a LaidLine with its slice of the text, its heights and its
 * natural width.
 */
#include "TextMeasurer.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace {

// Wide enough for any single line; Qt's fixed-point line widths overflow far beyond it.
constexpr qreal UNWRAPPED_WIDTH = 1.0e6;

LaidLine toLaidLine(const QString& text, const QTextLine& line, bool rightToLeft) {
    return LaidLine{text.mid(line.textStart(), line.textLength()), line.ascent(), line.descent(), line.leading(),
                    line.naturalTextWidth(), rightToLeft};
}

} // namespace

const QFont& QtTextMeasurer::deviceFont(const QFont& font) const {
    // A linear search by font equality; the list holds one entry per distinct font asked for
    // during a layout.
    for (const auto& [requested, resolved] : _deviceFonts) {
        if (requested == font)
            return resolved;
    }
    // A font not seen yet is resolved for the device and appended, so later calls with an equal
    // font find it.
    _deviceFonts.emplace_back(font, QFont(font, _device));
    return _deviceFonts.back().second;
}

FontHeights QtTextMeasurer::heights(const QFont& font) const {
    const QFontMetricsF metrics(deviceFont(font));
    return FontHeights{metrics.ascent(), metrics.descent(), metrics.leading()};
}

qreal QtTextMeasurer::advance(const QFont& font, const QString& text) const {
    return QFontMetricsF(deviceFont(font)).horizontalAdvance(text);
}

LaidLine QtTextMeasurer::layoutLine(const QString& text, const QFont& font) const {
    QTextLayout layout(text, deviceFont(font));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    LaidLine result;
    // When no line can be made, the line keeps the whole text with the font's own heights and a
    // zero advance.
    if (line.isValid()) {
        // The very wide line width keeps the unwrapped line from being cut at any real page width.
        line.setLineWidth(UNWRAPPED_WIDTH);
        result = toLaidLine(text, line, text.isRightToLeft());
    } else {
        const FontHeights h = heights(font);
        result = LaidLine{text, h.ascent, h.descent, h.leading, 0, false};
    }
    layout.endLayout();
    return result;
}

std::vector<LaidLine> QtTextMeasurer::breakLines(const QString& paragraph, const QFont& font, qreal width) const {
    std::vector<LaidLine> lines;
    // The direction is taken once from the whole paragraph, so every line of it shares it, even a
    // line made only of neutral characters.
    const bool rightToLeft = paragraph.isRightToLeft();
    QTextLayout layout(paragraph, deviceFont(font));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width is what makes QTextLayout end this line; the next createLine continues
        // from there until the text runs out.
        line.setLineWidth(width);
        lines.push_back(toLaidLine(paragraph, line, rightToLeft));
    }
    layout.endLayout();
    return lines;
}
