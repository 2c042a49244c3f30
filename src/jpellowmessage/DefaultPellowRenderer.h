#pragma once
// A pale yellow box with rounded corners and a pointer near its left end; the message is
// wrapped to a fixed width with a margin all round.
#include "jpellowmessage/PellowRenderer.h"

#include <QColor>
#include <QFont>
#include <functional>
#include <optional>

class QTextLine;

class DefaultPellowRenderer : public PellowRenderer {
public:
    static constexpr int CORNER_RADIUS = 15;
    static constexpr int DEFAULT_TEXT_WIDTH = 200;
    static constexpr int POINT_HEIGHT = 20;
    static constexpr int POINT_LEFT_OFFSET = 20;
    static constexpr int TEXT_MARGIN = 16;
    static constexpr int TEXT_LINE_GAP = 2;

    DefaultPellowRenderer();
    explicit DefaultPellowRenderer(const QColor& backgroundColor);
    // Without it a named colour such as Qt::red would convert to int and pick the width.
    explicit DefaultPellowRenderer(Qt::GlobalColor backgroundColor)
        : DefaultPellowRenderer(QColor(backgroundColor)) {}
    explicit DefaultPellowRenderer(int width);
    // A font of none lets the text take the application's default font.
    DefaultPellowRenderer(const QColor& backgroundColor, const QColor& textColor, std::optional<QFont> font, int width);

    // The 12 px sans-serif font the short constructors use.
    static QFont defaultFont();

    void renderText(QPainter& g, const QString& message, int width, int height, int position) const override;
    // Throws std::invalid_argument for an empty message, which has nothing to measure.
    QSize getSize(const QString& message, int position) const override;
    QPainterPath getOutline(int width, int height, int position) const override;
    QColor getBackgroundColor() const override { return _backgroundColor; }

    QColor getTextColor() const { return _textColor; }
    const std::optional<QFont>& getFont() const { return _font; }
    int getWidth() const { return _width; }

private:
    // Lays the message out line by line while visit returns true.
    void forEachLine(const QString& message, const std::function<bool(const QTextLine&)>& visit) const;

    QColor _backgroundColor;
    QColor _textColor;
    std::optional<QFont> _font;
    int _width;
};
