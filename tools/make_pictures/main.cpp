// Draws every embedded picture of Veskal! and writes it into the source tree.
//
//   make_pictures [--root DIR] [--preview FILE]
//
// DIR is the repository root (default: the one this tool was built from).
// --preview also writes an enlarged contact sheet of the small icons, for looking at them.
//
// The icons are drawn on a 16 x 16 pixel grid: straight edges and 1-pixel lines sit on
// half-pixel coordinates so they fill whole pixels and stay crisp; only round shapes and
// diagonals lean on antialiasing.

#include <QColor>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Every small icon is this many pixels square; main also uses the width to tell icons from the
// About picture.
constexpr int ICON_SIZE = 16;
// Used for the About clock's hour marks and hand angles.
constexpr qreal PI = std::numbers::pi;

// Starts fully transparent, so pixels outside the drawn shapes stay see-through in the saved PNG.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Render hints belong to a single QPainter, so each drawing function calls this right after
// opening its own.
void antialias(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The gradient runs along y only, in the painter's current coordinates; with top greater than
// bottom it runs upwards.
QLinearGradient vertical(qreal top, qreal bottom, const QColor &from, const QColor &to)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

// Round caps extend each stroke by half its width past its ends, which softens ticks, feet and
// crosses.
QPen line(const QColor &color, qreal width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Miter joins keep rectangle corners square; the default width of 1 fills exactly one pixel row
// when drawn on half-pixel coordinates.
QPen edge(const QColor &color, qreal width = 1.0)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// ---------------------------------------------------------------------------
// Shared motifs

struct ClockColours {
    QColor rim;
    QColor faceTop;
    QColor faceBottom;
    QColor hands;
    QColor bell;
};

// The blue set is drawn for the clock and clear-alarm icons, the red set for the red clock.
const ClockColours BLUE_CLOCK{QColor(0x24, 0x4a, 0x8c), QColor(0xff, 0xff, 0xff), QColor(0xd8, 0xe6, 0xf7),
                              QColor(0x1b, 0x2a, 0x44), QColor(0x4f, 0x7f, 0xcf)};
const ClockColours RED_CLOCK{QColor(0x9c, 0x12, 0x12), QColor(0xff, 0x8a, 0x80), QColor(0xe0, 0x2a, 0x1e),
                             QColor(0xff, 0xff, 0xff), QColor(0xe5, 0x39, 0x35)};

// An alarm clock: two bells, a round body centred on (7.5, 8.5), two feet, hands at three o'clock.
void alarmClock(QPainter &p, const ClockColours &c)
{
    // Bells first, so the body covers their lower halves.
    p.setPen(edge(c.rim));
    // The gradient spans the bells' height, lighter at the top.
    p.setBrush(vertical(0, 6, c.bell.lighter(140), c.bell));
    // side is -1 for the left bell and 1 for the right: each sits 4.4 pixels from the body's
    // centre line and leans 45 degrees outwards.
    for (int side : {-1, 1}) {
        p.save();
        p.translate(7.5 + side * 4.4, 4.1);
        p.rotate(side * 45);
        // Qt measures angles in sixteenths of a degree, counter-clockwise from three o'clock, so 0
        // to 180 * 16 is the upper half of the circle.
        p.drawChord(QRectF(-2.9, -2.9, 5.8, 5.8), 0, 180 * 16);
        // Undoes this bell's translate and rotate, so the other bell starts from the untouched
        // transform.
        p.restore();
    }

    // Feet.
    p.setPen(line(c.rim, 1.5));
    // The feet start at y 13, inside the body whose lowest point is 8.5 + 5.25 = 13.75, so the
    // body drawn next hides their upper ends.
    p.drawLine(QPointF(4.5, 13.0), QPointF(3.0, 14.75));
    p.drawLine(QPointF(10.5, 13.0), QPointF(12.0, 14.75));

    // Body.
    p.setPen(edge(c.rim, 1.5));
    p.setBrush(vertical(3, 14, c.faceTop, c.faceBottom));
    // With radius 5.25 and a 1.5-pixel pen the outline spans from 1.5 to 13.5 across and from 2.5
    // to 14.5 down, inside the 16-pixel square.
    p.drawEllipse(QPointF(7.5, 8.5), 5.25, 5.25);

    // Hands on the pixel centre, so both stay one sharp pixel wide.
    p.setPen(edge(c.hands));
    // The hand reaches 4 pixels up, to (7.5, 4.5).
    p.drawLine(QPointF(7.5, 8.5), QPointF(7.5, 4.5));
    p.drawLine(QPointF(7.5, 8.5), QPointF(10.5, 8.5));
}

// A thick tick mark, with a light halo so it stands out on any colour beneath it.
void tick(QPainter &p, const QColor &colour, const QColor &halo, const QPointF &a, const QPointF &b,
          const QPointF &c, qreal width)
{
    // One open path through all three points, so the stroke's joint at b is rounded instead of two
    // capped lines meeting.
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(c);
    // No brush, so the open path is not filled between a and c.
    p.setBrush(Qt::NoBrush);
    // A fully transparent halo skips the extra pass; when drawn, the halo is 1.5 wider, showing
    // 0.75 pixels on each side of the tick.
    if (halo.alpha() > 0) {
        p.setPen(line(halo, width + 1.5));
        p.drawPath(path);
    }
    p.setPen(line(colour, width));
    p.drawPath(path);
}

// ---------------------------------------------------------------------------
// 16 x 16 icons

QImage drawAdd()
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);
    QPainterPath plus;
    plus.setFillRule(Qt::WindingFill); // the arms overlap; the middle must stay filled
    // The two 13 x 5 bars cross at the centre, each arm 4 pixels beyond the other bar.
    plus.addRect(QRectF(1.5, 5.5, 13, 5));
    plus.addRect(QRectF(5.5, 1.5, 5, 13));
    // Merges the bars into one outline, so the stroke does not draw their inner edges across the
    // middle.
    plus = plus.simplified();
    p.setPen(edge(QColor(0x1d, 0x6b, 0x2c)));
    p.setBrush(vertical(1, 15, QColor(0x8e, 0xdc, 0x5a), QColor(0x2b, 0x93, 0x3c)));
    p.drawPath(plus);
    return image;
}

// A 13 x 13 square on half-pixel coordinates puts its 1-pixel outline on rows and columns 1 and
// 14; shared by both box icons so the ticked one differs only by its tick.
void checkBox(QPainter &p)
{
    p.setPen(edge(QColor(0x4b, 0x5d, 0x73)));
    p.setBrush(vertical(1, 15, QColor(0xff, 0xff, 0xff), QColor(0xd5, 0xdf, 0xea)));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
}

QImage drawBox()
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);
    checkBox(p);
    return image;
}

QImage drawBoxTick()
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);
    checkBox(p);
    // The tick runs down from (4, 8) to (6.75, 11) and up to (12, 4); its 2.2-pixel stroke gets a
    // near-opaque white halo 3.7 pixels wide.
    tick(p, QColor(0x1a, 0x8f, 0x34), QColor(255, 255, 255, 220), QPointF(4.0, 8.0), QPointF(6.75, 11.0),
         QPointF(12.0, 4.0), 2.2);
    return image;
}

QImage drawClock()
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);
    alarmClock(p, BLUE_CLOCK);
    return image;
}

QImage drawRedClock()
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);
    alarmClock(p, RED_CLOCK);
    return image;
}

QImage drawClearAlarm()
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);
    alarmClock(p, BLUE_CLOCK);
    // A bold red cross over the lower right corner, cut free from the clock by a white halo.
    const QPointF from(9.0, 9.0);
    // The cross fills the square from (9, 9) to (15, 15).
    const qreal span = 6.0;
    // The white pen goes first and the red one over it, so 1 pixel of white shows each side of the
    // red and parts it from the clock; each pen draws both diagonals.
    for (const QPen &pen : {line(Qt::white, 4.2), line(QColor(0xd3, 0x1f, 0x1f), 2.2)}) {
        p.setPen(pen);
        p.drawLine(from, from + QPointF(span, span));
        p.drawLine(from + QPointF(0, span), from + QPointF(span, 0));
    }
    return image;
}

QImage drawDelete()
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);
    const QColor outline(0x3e, 0x48, 0x56);
    // A horizontal gradient, light at the left and darker at the right, shared by bin and lid.
    QLinearGradient metal(3, 0, 13, 0);
    metal.setColorAt(0, QColor(0xf4, 0xf6, 0xf9));
    metal.setColorAt(1, QColor(0x9a, 0xa5, 0xb3));

    // Bin.
    QPainterPath bin;
    // The bin narrows from 3.5 to 12.5 at the top to 4.5 to 11.5 at the bottom.
    bin.moveTo(3.5, 5.5);
    bin.lineTo(12.5, 5.5);
    bin.lineTo(11.5, 14.5);
    bin.lineTo(4.5, 14.5);
    bin.closeSubpath();
    p.setPen(edge(outline));
    p.setBrush(metal);
    p.drawPath(bin);
    p.setPen(edge(QColor(0x6f, 0x7b, 0x8b)));
    // Two grooves down the bin's front.
    p.drawLine(QPointF(6.5, 7.5), QPointF(6.5, 12.5));
    p.drawLine(QPointF(9.5, 7.5), QPointF(9.5, 12.5));

    // Lid with its handle.
    p.setPen(edge(outline));
    // The handle is only outlined; the lid drawn next shares its top edge at y 3.5 with the
    // handle's base, and its bottom edge at 5.5 meets the bin's top.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(6.5, 1.5, 3, 2));
    p.setBrush(metal);
    p.drawRect(QRectF(1.5, 3.5, 13, 2));
    return image;
}

QImage drawArrow(bool up)
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);
    if (!up) {
        // Mirror the upward arrow top to bottom.
        p.translate(0, ICON_SIZE);
        p.scale(1, -1);
    }
    QPainterPath arrow;
    // The tip is at (8, 1); the head spans 1.5 to 14.5 at y 7.5, and the shaft 5.5 to 10.5 runs
    // down to 14.5.
    arrow.moveTo(8.0, 1.0);
    arrow.lineTo(14.5, 7.5);
    arrow.lineTo(10.5, 7.5);
    arrow.lineTo(10.5, 14.5);
    arrow.lineTo(5.5, 14.5);
    arrow.lineTo(5.5, 7.5);
    arrow.lineTo(1.5, 7.5);
    arrow.closeSubpath();
    QPen pen = edge(QColor(0x15, 0x40, 0x8a));
    // A round join blunts the sharp tip, which a miter would draw as a spike.
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // The gradient is flipped along with the down arrow, so its stops are swapped: logical y 15
    // lands on the image's top, and both arrows are light at the top.
    p.setBrush(up ? vertical(1, 15, QColor(0x8c, 0xc4, 0xff), QColor(0x1f, 0x64, 0xc8))
                  : vertical(15, 1, QColor(0x8c, 0xc4, 0xff), QColor(0x1f, 0x64, 0xc8)));
    p.drawPath(arrow);
    return image;
}

QImage drawRename()
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);

    // The line of text being renamed, under the pencil's point.
    p.setPen(edge(QColor(0x3e, 0x48, 0x56)));
    // The text line fills pixel row 14 from x 1.5 to 14.5.
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));

    // A pencil from the lower left to the upper right, drawn along the x axis and turned.
    p.translate(1.5, 13.0);
    p.rotate(-45);
    // Half the pencil's thickness, so every part is 4.2 wide.
    const qreal half = 2.1;
    const QColor outline(0x5a, 0x3d, 0x0a);
    p.setPen(edge(outline, 0.9));

    // The sharpened wood is a cone from the point to x 4.
    QPainterPath wood;
    wood.moveTo(0, 0);
    wood.lineTo(4.0, -half);
    wood.lineTo(4.0, half);
    wood.closeSubpath();
    p.setBrush(QColor(0xf5, 0xd9, 0xa6));
    p.drawPath(wood);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2b, 0x2b, 0x2b));
    // The lead is a smaller cone over the wood's tip, up to x 1.6, drawn without outline.
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(1.6, -0.85);
    lead.lineTo(1.6, 0.85);
    lead.closeSubpath();
    p.drawPath(lead);

    p.setPen(edge(outline, 0.9));
    QLinearGradient paint(0, -half, 0, half);
    paint.setColorAt(0, QColor(0xff, 0xe0, 0x66));
    paint.setColorAt(1, QColor(0xe8, 0xa1, 0x17));
    p.setBrush(paint);
    // The body runs from 4 to 13, the ferrule to 14.6 and the eraser to 17; 17 along the diagonal
    // is about 12 pixels each way, so the eraser ends near (13.5, 1) inside the icon.
    p.drawRect(QRectF(4.0, -half, 9.0, 2 * half));
    p.setBrush(QColor(0xc9, 0xcf, 0xd6));
    p.drawRect(QRectF(13.0, -half, 1.6, 2 * half));
    p.setBrush(QColor(0xf2, 0x86, 0x9b));
    p.drawRoundedRect(QRectF(14.6, -half, 2.4, 2 * half), 0.8, 0.8);
    return image;
}

QImage drawPrint()
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);
    const QColor outline(0x3e, 0x48, 0x56);

    // Blank sheet going in at the back.
    p.setPen(edge(outline));
    p.setBrush(Qt::white);
    // The back sheet reaches y 6.5; the body drawn next from 5.5 covers its lower edge.
    p.drawRect(QRectF(4.5, 1.5, 7, 5));

    // Printer body.
    p.setBrush(vertical(5, 12, QColor(0xe6, 0xea, 0xef), QColor(0x8e, 0x99, 0xa8)));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0xb3, 0x4a));
    // No pen and whole-pixel coordinates, so the light fills exactly pixel (12, 7).
    p.drawRect(QRectF(12, 7, 1, 1));

    // Printed sheet coming out at the front.
    p.setPen(edge(outline));
    p.setBrush(Qt::white);
    // The front sheet overlaps the body's lower part from y 9.5, and its two grey lines stand for
    // printed text.
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setPen(edge(QColor(0x7f, 0x8c, 0x9c)));
    p.drawLine(QPointF(6.5, 11.5), QPointF(9.5, 11.5));
    p.drawLine(QPointF(6.5, 12.5), QPointF(8.5, 12.5));
    return image;
}

// The window and tray icon: a warm tile with a white tick, readable on light and dark panels.
QImage drawAppIcon()
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);
    p.setPen(edge(QColor(0xa8, 0x3e, 0x00)));
    p.setBrush(vertical(0, 16, QColor(0xff, 0xc0, 0x4d), QColor(0xf0, 0x5a, 0x0a)));
    // The tile fills the whole icon, its outline on the outermost pixel rows and columns.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
    // A dark translucent tick offset by half a pixel right and one down lies under the white one
    // as its shadow; both pass a transparent halo, so neither gets a halo pass.
    tick(p, QColor(0x9a, 0x33, 0x00, 110), Qt::transparent, QPointF(4.0, 9.0), QPointF(7.0, 12.0),
         QPointF(12.5, 5.0), 2.6);
    tick(p, Qt::white, Qt::transparent, QPointF(3.5, 8.0), QPointF(6.5, 11.0), QPointF(12.0, 4.0), 2.6);
    return image;
}

// The date picker's plain clock, shown beside its time field.
QImage drawPickerClock()
{
    QImage image = blank(ICON_SIZE, ICON_SIZE);
    QPainter p(&image);
    antialias(p);
    const QPointF centre(7.5, 7.5);
    p.setPen(edge(QColor(0x45, 0x4d, 0x58), 1.5));
    p.setBrush(vertical(1, 14, QColor(0xff, 0xff, 0xff), QColor(0xe2, 0xe6, 0xeb)));
    // The face is centred on a pixel centre, and with radius 6.25 and a 1.5-pixel pen spans 0.5 to
    // 14.5.
    p.drawEllipse(centre, 6.25, 6.25);
    p.setPen(edge(QColor(0x8a, 0x93, 0x9e)));
    // Four 1-pixel marks at twelve, six, nine and three o'clock; the hands then point to twelve
    // and three.
    p.drawLine(QPointF(7.5, 2.5), QPointF(7.5, 3.5));
    p.drawLine(QPointF(7.5, 11.5), QPointF(7.5, 12.5));
    p.drawLine(QPointF(2.5, 7.5), QPointF(3.5, 7.5));
    p.drawLine(QPointF(11.5, 7.5), QPointF(12.5, 7.5));
    p.setPen(edge(QColor(0x1f, 0x25, 0x2d)));
    p.drawLine(centre, QPointF(7.5, 4.5));
    p.drawLine(centre, QPointF(10.5, 7.5));
    return image;
}

// ---------------------------------------------------------------------------
// The About picture, 150 x 303

void sparkle(QPainter &p, const QPointF &at, qreal size, const QColor &colour)
{
    QPainterPath star;
    // The curves are pulled towards the centre by the waist, giving concave sides; size 6 gives a
    // waist of 1.32.
    const qreal waist = size * 0.22;
    star.moveTo(at + QPointF(0, -size));
    star.quadTo(at + QPointF(waist, -waist), at + QPointF(size, 0));
    star.quadTo(at + QPointF(waist, waist), at + QPointF(0, size));
    star.quadTo(at + QPointF(-waist, waist), at + QPointF(-size, 0));
    star.quadTo(at + QPointF(-waist, -waist), at + QPointF(0, -size));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(star);
}

void aboutChecklist(QPainter &p)
{
    p.save();
    // The card is centred at (70, 150) and tilted 5 degrees; save and restore keep this transform
    // away from the clock drawn later.
    p.translate(70, 150);
    p.rotate(-5);

    // A 96 x 124 card centred on the new origin.
    const QRectF card(-48, -62, 96, 124);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 55));
    // The shadow is drawn first, offset by (4, 5), so the card covers most of it.
    p.drawRoundedRect(card.translated(4, 5), 8, 8);

    // Parchment card, the colour of an open to-do item.
    p.setPen(QPen(QColor(0xc9, 0xb2, 0x8e), 1.5));
    p.setBrush(vertical(card.top(), card.bottom(), QColor(0xfd, 0xf8, 0xef), QColor(0xf1, 0xe4, 0xcf)));
    p.drawRoundedRect(card, 8, 8);

    // Header band.
    QPainterPath band;
    // A 22-high rounded rectangle rounds all four corners; the plain rectangle from 12 to 22
    // squares off the bottom two, and simplified() merges both into one shape under the gradient.
    band.addRoundedRect(QRectF(card.left(), card.top(), card.width(), 22), 8, 8);
    band.addRect(QRectF(card.left(), card.top() + 12, card.width(), 10));
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(card.top(), card.top() + 22, QColor(0xff, 0xb3, 0x47), QColor(0xf0, 0x6a, 0x12)));
    p.drawPath(band.simplified());
    p.setPen(QPen(QColor(255, 255, 255, 200), 3, Qt::SolidLine, Qt::RoundCap));
    // A white bar stands for the header's title text.
    p.drawLine(QPointF(-34, -51), QPointF(10, -51));

    // Four rows: three done, one still to do.
    for (int row = 0; row < 4; ++row) {
        // Rows sit at y -24, 0, 24 and 48; only the last one stays unticked.
        const qreal y = -24 + row * 24;
        const bool done = row < 3;
        p.setPen(QPen(QColor(0x4b, 0x5d, 0x73), 1.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(-38, y - 7, 14, 14), 3, 3);
        if (done) {
            tick(p, QColor(0x1a, 0x8f, 0x34), Qt::transparent, QPointF(-35, y), QPointF(-31.5, y + 4),
                 QPointF(-24, y - 8), 3);
        }
        // Done rows get a lighter text line; odd rows have a shorter first line and a longer
        // second one.
        p.setPen(QPen(done ? QColor(0xb6, 0xa6, 0x8c) : QColor(0x6d, 0x5d, 0x45), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-16, y - 2), QPointF(row % 2 ? 22 : 34, y - 2));
        p.setPen(QPen(QColor(0xcf, 0xc0, 0xa6), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-16, y + 4), QPointF(row % 2 ? 30 : 14, y + 4));
    }
    p.restore();
}

void aboutClock(QPainter &p)
{
    p.save();
    // The clock sits at (100, 218), tilted 8 degrees, and is drawn after the checklist so it
    // overlaps the card.
    p.translate(100, 218);
    p.rotate(8);

    const QColor rim(0x9c, 0x12, 0x12);
    // Shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is a radius-31 circle offset by (4, 6), slightly larger than the radius-30 body.
    p.drawEllipse(QPointF(4, 6), 31, 31);

    // Bells and hammer.
    p.setPen(QPen(rim, 2));
    p.setBrush(vertical(-45, -20, QColor(0xff, 0x9e, 0x80), QColor(0xd6, 0x2d, 0x20)));
    for (int side : {-1, 1}) {
        p.save();
        // The bells sit 22 pixels either side and 26 above the centre, leaning 38 degrees
        // outwards; the hammer line follows between them.
        p.translate(side * 22, -26);
        p.rotate(side * 38);
        p.drawChord(QRectF(-13, -11, 26, 22), 0, 180 * 16);
        p.restore();
    }
    p.setPen(QPen(rim, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -30), QPointF(0, -37));

    // Feet.
    p.setPen(QPen(rim, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-18, 22), QPointF(-25, 33));
    p.drawLine(QPointF(18, 22), QPointF(25, 33));

    // Body and face.
    p.setPen(QPen(rim, 2));
    // The gradient's centre is up and to the left of the body's, putting the highlight there.
    QRadialGradient body(QPointF(-10, -10), 40);
    body.setColorAt(0, QColor(0xff, 0x8a, 0x70));
    body.setColorAt(1, QColor(0xd0, 0x24, 0x1a));
    p.setBrush(body);
    p.drawEllipse(QPointF(0, 0), 30, 30);
    p.setPen(QPen(QColor(0xb0, 0x1c, 0x14), 1.5));
    p.setBrush(vertical(-24, 24, QColor(0xff, 0xff, 0xff), QColor(0xf6, 0xea, 0xda)));
    // The face sits inside the body, radius 23 against 30.
    p.drawEllipse(QPointF(0, 0), 23, 23);

    // Hour marks.
    p.setPen(QPen(QColor(0x55, 0x4a, 0x40), 2, Qt::SolidLine, Qt::RoundCap));
    for (int hour = 0; hour < 12; ++hour) {
        // Hours are 30 degrees apart; sin for x and -cos for y put hour 0 at the top and go
        // clockwise, since y grows downwards.
        const qreal a = hour * PI / 6;
        // Hours 0, 3, 6 and 9 get longer marks, starting at 16 instead of 18.5; all end at 20.
        const qreal inner = hour % 3 == 0 ? 16 : 18.5;
        p.drawLine(QPointF(std::sin(a) * inner, -std::cos(a) * inner), QPointF(std::sin(a) * 20, -std::cos(a) * 20));
    }

    // Hands at ten past ten: the clock smiles.
    p.setPen(QPen(QColor(0x2b, 0x2b, 0x2b), 3, Qt::SolidLine, Qt::RoundCap));
    // Angles follow the hour marks: -π/3 points to ten o'clock and 0.09 radians turns the hour
    // hand further from upright; the minute hand at π/3 points to two o'clock.
    p.drawLine(QPointF(0, 0), QPointF(std::sin(-PI / 3 - 0.09) * 11, -std::cos(-PI / 3 - 0.09) * 11));
    p.setPen(QPen(QColor(0x2b, 0x2b, 0x2b), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(std::sin(PI / 3) * 17, -std::cos(PI / 3) * 17));
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    // The hub covers where the two hands meet.
    p.drawEllipse(QPointF(0, 0), 2.5, 2.5);

    // Ringing marks.
    p.setBrush(Qt::NoBrush);
    // Each arc is drawn twice, a wide dark translucent stroke and then a narrow light one over it,
    // giving outlined marks.
    for (const QPen &pen : {QPen(QColor(0x6a, 0x10, 0x10, 150), 4.5, Qt::SolidLine, Qt::RoundCap),
                            QPen(QColor(0xff, 0xf1, 0xc1), 2.5, Qt::SolidLine, Qt::RoundCap)}) {
        p.setPen(pen);
        // Both arcs lie on a radius-46 circle outside the body, 24 degrees long, one starting at
        // 122 degrees and one at 34.
        p.drawArc(QRectF(-46, -46, 92, 92), 122 * 16, 24 * 16);
        p.drawArc(QRectF(-46, -46, 92, 92), 34 * 16, 24 * 16);
    }
    p.restore();
}

QImage drawAboutPicture()
{
    constexpr int WIDTH = 150;
    constexpr int HEIGHT = 303;
    // Not cleared first, because the sky gradient painted next covers every pixel.
    QImage image(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    antialias(p);

    // Evening sky fading into a teal morning.
    QLinearGradient sky(0, 0, 0, HEIGHT);
    sky.setColorAt(0, QColor(0x1d, 0x2b, 0x64));
    sky.setColorAt(0.55, QColor(0x2f, 0x6f, 0xb0));
    sky.setColorAt(1, QColor(0x3f, 0xb8, 0xaf));
    p.fillRect(image.rect(), sky);

    // Soft light behind the card.
    QRadialGradient glow(QPointF(75, 160), 95);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    // The glow fades from translucent white to fully transparent at radius 95.
    p.fillRect(image.rect(), glow);

    // Gentle hills along the bottom.
    QPainterPath hills;
    // Two translucent white layers: the back hill is fainter, the front hill lower and brighter.
    hills.moveTo(0, 270);
    hills.cubicTo(40, 250, 80, 285, 150, 262);
    hills.lineTo(150, HEIGHT);
    hills.lineTo(0, HEIGHT);
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 45));
    p.drawPath(hills);
    QPainterPath front;
    front.moveTo(0, 288);
    front.cubicTo(50, 275, 100, 300, 150, 284);
    front.lineTo(150, HEIGHT);
    front.lineTo(0, HEIGHT);
    front.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawPath(front);

    // Sparkles.
    const QColor star(0xff, 0xf3, 0xb0);
    sparkle(p, QPointF(20, 78), 6, star);
    sparkle(p, QPointF(132, 70), 4.5, star);
    sparkle(p, QPointF(128, 112), 7, star);
    sparkle(p, QPointF(16, 232), 5, star);
    sparkle(p, QPointF(36, 262), 3.5, star);
    // The last two sparkles are translucent white instead of yellow.
    sparkle(p, QPointF(112, 20), 3, QColor(255, 255, 255, 180));
    sparkle(p, QPointF(14, 18), 2.5, QColor(255, 255, 255, 160));

    // The clock is drawn after the checklist so it overlaps the card.
    aboutChecklist(p);
    aboutClock(p);

    // The name, with a soft shadow.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // A pixel size keeps the title's height fixed whatever the screen's resolution.
    font.setPixelSize(30);
    font.setStyleStrategy(QFont::PreferAntialias);
    p.setFont(font);
    const QRectF title(0, 18, WIDTH, 44);
    p.setPen(QColor(0, 0, 0, 90));
    // The shadow copy is drawn first, offset by (1.5, 2), so the white title lies on top.
    p.drawText(title.translated(1.5, 2), Qt::AlignCenter, QStringLiteral("Veskal!"));
    p.setPen(Qt::white);
    p.drawText(title, Qt::AlignCenter, QStringLiteral("Veskal!"));
    // Painting must end before the image is converted.
    p.end();

    // Fully opaque: no alpha channel is needed in the file.
    return image.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------------------

struct Picture {
    // Also decides which folder main creates before saving.
    QString path; // relative to the repository root
    std::function<QImage()> draw;
};

// Each entry pairs a path with its drawing function; lambdas adapt drawArrow's flag to the
// no-argument form.
std::vector<Picture> pictures()
{
    const QString res = QStringLiteral("src/resources/resources/");
    return {
        {res + "add.png", drawAdd},
        {res + "box.png", drawBox},
        {res + "boxtick.png", drawBoxTick},
        {res + "clearalarm.png", drawClearAlarm},
        {res + "clock.png", drawClock},
        {res + "red_clock.png", drawRedClock},
        {res + "delete.png", drawDelete},
        {res + "up.png", [] { return drawArrow(true); }},
        {res + "down.png", [] { return drawArrow(false); }},
        {res + "rename.png", drawRename},
        // PNG data under the historical .gif names: Qt reads an image by its content.
        {res + "print.gif", drawPrint},
        {res + "small_icon_16.gif", drawAppIcon},
        {res + "veskal-wizard.png", drawAboutPicture},
        {QStringLiteral("src/jcalvex/resources/clock_icon.png"), drawPickerClock},
    };
}

// Icons enlarged 8 times on a checkerboard, then at their real size on the backgrounds they meet.
QImage contactSheet(const std::vector<std::pair<QString, QImage>> &icons)
{
    // Each cell is 16 * 8 + 24 = 152 pixels wide, plus 60 pixels of height for the samples and the
    // name.
    constexpr int ZOOM = 8;
    constexpr int CELL = ICON_SIZE * ZOOM + 24;
    const int columns = 5;
    // Rounds up: main passes the 13 icons that are 16 wide, giving (13 + 4) / 5 = 3 rows and a 760
    // x 636 sheet.
    const int rows = (static_cast<int>(icons.size()) + columns - 1) / columns;
    QImage sheet(columns * CELL, rows * (CELL + 60), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&sheet);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    const QColor backgrounds[] = {Qt::white, QColor(248, 238, 224), QColor(0x30, 0x30, 0x30),
                                  QColor(0x2f, 0x6f, 0xb0)};
    for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
        // A 12-pixel margin inside each cell.
        const int x = (i % columns) * CELL + 12;
        const int y = (i / columns) * (CELL + 60) + 12;
        for (int cy = 0; cy < ICON_SIZE; ++cy) {
            for (int cx = 0; cx < ICON_SIZE; ++cx) {
                // An 8 x 8 grey and white checkerboard under each enlarged icon shows its
                // transparent pixels.
                p.fillRect(x + cx * ZOOM, y + cy * ZOOM, ZOOM, ZOOM,
                           (cx + cy) % 2 ? QColor(0xcc, 0xcc, 0xcc) : QColor(0xff, 0xff, 0xff));
            }
        }
        // antialias() is not called on this painter, so the enlargement keeps each icon pixel an 8
        // x 8 block.
        p.drawImage(QRect(x, y, ICON_SIZE * ZOOM, ICON_SIZE * ZOOM), icons[i].second);
        int bx = x;
        // Four 24 x 24 swatches, 28 pixels apart, each with the icon at its real size 4 pixels in.
        for (const QColor &bg : backgrounds) {
            p.fillRect(bx, y + ICON_SIZE * ZOOM + 6, 24, 24, bg);
            p.drawImage(bx + 4, y + ICON_SIZE * ZOOM + 10, icons[i].second);
            bx += 28;
        }
        // After the swatches, the icon at twice its size on a 40 x 40 swatch.
        p.fillRect(bx, y + ICON_SIZE * ZOOM + 6, 40, 40, QColor(248, 238, 224));
        p.drawImage(QRect(bx + 4, y + ICON_SIZE * ZOOM + 10, 32, 32), icons[i].second);
        p.setPen(Qt::black);
        // The file name goes under the samples, without its folder.
        p.drawText(x, y + ICON_SIZE * ZOOM + 56, QFileInfo(icons[i].first).fileName());
    }
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Only set when unset, so a platform the user chose is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the embedded pictures of Veskal!"));
    parser.addHelpOption();
    // Without --root the path baked in at build time is used.
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("Repository root."),
                                        QStringLiteral("dir"), QStringLiteral(VESKAL_SOURCE_ROOT));
    const QCommandLineOption previewOption(QStringLiteral("preview"),
                                           QStringLiteral("Also write an enlarged sheet of the icons."),
                                           QStringLiteral("file"));
    parser.addOption(rootOption);
    parser.addOption(previewOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // A relative root is taken from the current directory.
    const QDir root(parser.value(rootOption));
    std::vector<std::pair<QString, QImage>> icons;
    QImage large;
    // Stops with exit code 1 at the first picture that cannot be written or read back; pictures
    // written before it stay on disk.
    for (const Picture &picture : pictures()) {
        const QString file = root.filePath(picture.path);
        const QImage image = picture.draw();
        // The format is always PNG, whatever extension the path has.
        if (!QDir().mkpath(QFileInfo(file).path()) || !image.save(file, "PNG")) {
            err << "cannot write " << file << Qt::endl;
            return 1;
        }
        // Read it back the way the program will, by content, whatever the file name says.
        QImageReader reader(file);
        // The format is asked for before read(), and the reader detects it from the file's bytes.
        const QByteArray format = reader.format();
        const QImage back = reader.read();
        // A picture that reads back null or at another size counts as a failure.
        if (back.isNull() || back.size() != image.size()) {
            err << "cannot read back " << file << ": " << reader.errorString() << Qt::endl;
            return 1;
        }
        out << picture.path << "  " << image.width() << "x" << image.height() << "  read as "
            << format << Qt::endl;
        // The About picture is the only one whose width is not 16, so it ends up in large and the
        // rest go on the sheet.
        if (image.width() == ICON_SIZE) {
            icons.emplace_back(picture.path, back);
        } else {
            large = back;
        }
    }
    if (parser.isSet(previewOption)) {
        // The sheet of icons, and beside it the About picture at twice its size.
        const QFileInfo sheet(parser.value(previewOption));
        // The About preview goes beside the sheet: --preview out/sheet.png gives
        // out/sheet-about.png.
        const QString aboutSheet = sheet.dir().filePath(sheet.completeBaseName() + "-about.png");
        // If the sheet cannot be saved, the About preview is not attempted.
        if (!contactSheet(icons).save(sheet.filePath(), "PNG")
            || !large.scaled(large.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(aboutSheet, "PNG")) {
            err << "cannot write the preview " << sheet.filePath() << Qt::endl;
            return 1;
        }
        out << "preview: " << sheet.filePath() << " " << aboutSheet << Qt::endl;
    }
    return 0;
}
