/*
 * A list view whose rows are painted with a check box ahead of the view's earlier delegate. The
 * ticks live in a CheckBoxSelectionModel that init creates, kept apart from the view's own
 * selection. Space and mouse releases near a row's left edge flip ticks through toggleSelection,
 * and the tick model's valueChanged signal repaints just the rows concerned. Every constructor
 * installs a model before calling init, which wraps whatever delegate the view holds at that
 * moment.
 */
#include "JCheckBoxList.h"

#include "CheckBoxSelectionModel.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringListModel>
#include <QStyle>

namespace {

// Serves both as the padding around the painted box and as part of the hotspot width worked out in
// init.
constexpr int CHECK_BOX_MARGIN = 4; // empty space around the check box in a row

// Draws a row: the check box on the left (ticked exactly when the tick model holds the row),
// then whatever the list's previous delegate draws, as if the row were not selected.
class CheckListCellRenderer : public QAbstractItemDelegate {
public:
    // Holds the tick model by reference, so each paint reads the ticks as they are at that moment.
    CheckListCellRenderer(QAbstractItemDelegate* delegate, const CheckBoxSelectionModel& ticks, QWidget* list)
        : QAbstractItemDelegate(list), _delegate(delegate), _ticks(ticks), _list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionButton box;
        box.initFrom(_list);
        // Focus, hover and selection flags copied from the list are cleared, so the box looks the
        // same on every row.
        box.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
        box.state |= _ticks.isSelectedIndex(index.row()) ? QStyle::State_On : QStyle::State_Off;
        const QSize indicator = indicatorSize();
        // Centres the box vertically: with a row height of 24 and an indicator height of 13, the
        // box starts (24 − 13) / 2 = 5 pixels down.
        box.rect = QRect(option.rect.x() + CHECK_BOX_MARGIN,
                         option.rect.y() + (option.rect.height() - indicator.height()) / 2, indicator.width(),
                         indicator.height());
        _list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, _list);

        // The wrapped delegate paints from the end of the check area with the selected flag
        // removed, so the ordinary selection is never highlighted.
        QStyleOptionViewItem row = option;
        row.state &= ~QStyle::State_Selected;
        row.rect.setLeft(option.rect.x() + checkAreaWidth());
        _delegate->paint(painter, row, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize inner = _delegate->sizeHint(option, index);
        // With an indicator height of 13, a row is at least 13 + 8 = 21 pixels high.
        return QSize(inner.width() + checkAreaWidth(),
                     std::max(inner.height(), indicatorSize().height() + 2 * CHECK_BOX_MARGIN));
    }

private:
    QSize indicatorSize() const {
        return QSize(_list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, _list),
                     _list->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, _list));
    }
    int checkAreaWidth() const { return indicatorSize().width() + 2 * CHECK_BOX_MARGIN; }

    QAbstractItemDelegate* _delegate;
    const CheckBoxSelectionModel& _ticks;
    QWidget* _list;
};

} // namespace

JCheckBoxList::JCheckBoxList(QWidget* parent) : QListView(parent) {
    setModel(new QStringListModel(this));
    init();
}

JCheckBoxList::JCheckBoxList(QAbstractItemModel* model, QWidget* parent) : QListView(parent) {
    setModel(model);
    init();
}

JCheckBoxList::JCheckBoxList(const QStringList& values, QWidget* parent) : QListView(parent) {
    setModel(new QStringListModel(values, this));
    init();
}

void JCheckBoxList::init() {
    _selectionModel = new CheckBoxSelectionModel(this);
    // Measured from the preferred width of a default QCheckBox plus the margin on both sides, not
    // from the style's indicator metric used for painting.
    _hotspot = QCheckBox().sizeHint().width() + 2 * CHECK_BOX_MARGIN;
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The renderer wraps the delegate that is current at this point and is parented to the list.
    setItemDelegate(new CheckListCellRenderer(itemDelegate(), *_selectionModel, this));
    connect(_selectionModel, &CheckBoxSelectionModel::valueChanged, this, &JCheckBoxList::repaintRows);
}

void JCheckBoxList::focusInEvent(QFocusEvent* event) {
    // Qt puts the focus mark on a row without selecting it; a click selects its row itself.
    QListView::focusInEvent(event);
    // Runs only for focus not gained by the mouse, only when nothing is selected, and only when a
    // current row exists.
    if (event->reason() != Qt::MouseFocusReason && !selectionModel()->hasSelection() && currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::Select);
}

void JCheckBoxList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        // The list would otherwise use Space to select; here it ticks the lowest selected row.
        int lowest = -1;
        // selectedIndexes is not ordered, so the smallest row is searched for; with nothing
        // selected, lowest stays −1 and toggleSelection ignores it.
        for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
            if (lowest < 0 || index.row() < lowest)
                lowest = index.row();
        }
        toggleSelection(lowest);
        // Accepted even when no row was ticked, so the base view never handles a plain Space.
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void JCheckBoxList::mouseReleaseEvent(QMouseEvent* event) {
    // The press has already moved the ordinary selection; the release only decides the tick.
    QListView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    const int row = rowNearest(at);
    if (row < 0)
        return;
    const QRect cell = visualRect(model()->index(row, modelColumn(), rootIndex()));
    // Applies to any button; a release to the right of the hotspot leaves the ticks unchanged.
    if (at.x() <= cell.x() + _hotspot)
        toggleSelection(row);
}

// Ties go to the earliest row, since only a strictly smaller distance replaces the best one.
int JCheckBoxList::rowNearest(const QPoint& point) const {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (rows == 0)
        return -1;
    const QModelIndex under = indexAt(point);
    if (under.isValid())
        return under.row();
    // Beside or beyond the rows: the row nearest in height.
    int nearest = 0;
    int best = -1;
    for (int row = 0; row < rows; ++row) {
        const QRect r = visualRect(model()->index(row, modelColumn(), rootIndex()));
        // Distance is 0 within the row's vertical span. Example: rows spanning y 0–19 and 20–39
        // with a point at y = 55 give distances 36 and 16, so row 1 is chosen.
        const int distance = point.y() < r.top() ? r.top() - point.y()
                             : point.y() > r.bottom() ? point.y() - r.bottom()
                                                      : 0;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = row;
        }
    }
    return nearest;
}

void JCheckBoxList::toggleSelection(int index) {
    if (index < 0)
        return;
    if (_selectionModel->isSelectedIndex(index))
        _selectionModel->removeSelectionInterval(index, index);
    else
        _selectionModel->addSelectionInterval(index, index);
}

void JCheckBoxList::repaintRows(int first, int last) {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    // Clamps the range to the existing rows. An empty or absent model gives last = −1, so the
    // method returns before any index is built.
    first = std::max(first, 0);
    last = std::min(last, rows - 1);
    if (first > last)
        return;
    const QRect top = visualRect(model()->index(first, modelColumn(), rootIndex()));
    const QRect bottom = visualRect(model()->index(last, modelColumn(), rootIndex()));
    // In a single-column list, the union of the first and last row rectangles covers every row
    // between them.
    viewport()->update(top.united(bottom));
}
