#pragma once
// Font and line measurements for the page layout, on the device the pages are meant for. The
// program measures with Qt on the printer; tests may alter what it reports.
#include <QFont>
#include <QString>
#include <utility>
#include <vector>

class QPaintDevice;

struct FontHeights {
    qreal ascent = 0;
    qreal descent = 0;
    qreal leading = 0;
    // The distance between two baselines: ascent, descent and leading.
    qreal height() const { return ascent + descent + leading; }
};

struct LaidLine {
    QString text;
    qreal ascent = 0;
    qreal descent = 0;
    qreal leading = 0;
    qreal advance = 0; // width of the line's text, without trailing blanks
    bool rightToLeft = false;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual FontHeights heights(const QFont& font) const = 0;
    virtual qreal advance(const QFont& font, const QString& text) const = 0;
    // The text as one line, never wrapped.
    virtual LaidLine layoutLine(const QString& text, const QFont& font) const = 0;
    // The paragraph broken into lines no wider than width, at word boundaries where possible;
    // a word wider than a line is broken inside. The lines' texts together are the paragraph.
    virtual std::vector<LaidLine> breakLines(const QString& paragraph, const QFont& font, qreal width) const = 0;
};

// Measures with Qt's text layout on a paint device (the printer).
class QtTextMeasurer : public TextMeasurer {
public:
    explicit QtTextMeasurer(QPaintDevice* device) : _device(device) {}
    FontHeights heights(const QFont& font) const override;
    qreal advance(const QFont& font, const QString& text) const override;
    LaidLine layoutLine(const QString& text, const QFont& font) const override;
    std::vector<LaidLine> breakLines(const QString& paragraph, const QFont& font, qreal width) const override;

private:
    // The font resolved for the device once (what QTextLayout would do for every paragraph),
    // so each layout finds its font engine at once.
    const QFont& deviceFont(const QFont& font) const;

    QPaintDevice* _device;
    mutable std::vector<std::pair<QFont, QFont>> _deviceFonts;
};
