#pragma once
// A printed page as a list of drawing operations: laying out produces them, tests inspect
// them, painting replays them. Positions are in the printer's device units relative to the
// top left corner of the printable area; text positions are baselines.
#include <QFont>
#include <QPointF>
#include <QString>
#include <vector>

struct PrintOp {
    enum class Role { Header, Summary, Strike, Body, PageNumber, Date };

    Role role;
    QString text; // empty for a line
    QFont font;
    QPointF at{}; // where the text's baseline starts, or where the line starts
    QPointF to{}; // where the line ends (Strike only)
    qreal lineWidth = 0;
    // The direction of the paragraph a line comes from, which orders a line that mixes
    // scripts; otherwise the text's own first letters decide.
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};

using PrintPage = std::vector<PrintOp>;

// The printable area of a page in device units, and how many device units make a point.
struct PageFormat {
    qreal imageableX = 0;
    qreal imageableY = 0;
    qreal imageableWidth = 0;
    qreal imageableHeight = 0;
    qreal unitsPerPoint = 1;
};
