#pragma once
// A list whose every row shows a check box in front of the row's ordinary rendering. The
// ticks live in a model of their own (getCheckboxSelectionModel()), apart from the list's
// ordinary selection, which only marks where the keyboard works and is never drawn as a
// highlight.
//
// Space toggles the tick of the lowest selected row. A mouse release (any button) toggles the
// tick of the row under the pointer (below the last row: the last row) when it lies within
// hotspot() pixels of the row's left edge.
//
// The selection itself is never drawn, so the focus mark is all the user sees of it: a list
// that takes the keyboard focus with nothing selected selects the row carrying the mark,
// and Space then ticks the row the user is looking at.
#include <QListView>
#include <QStringList>

class CheckBoxSelectionModel;
class QStringListModel;

class JCheckBoxList : public QListView {
    Q_OBJECT
public:
    // An empty list.
    explicit JCheckBoxList(QWidget* parent = nullptr);
    // Rows from a list model (not owned), the form the program uses.
    explicit JCheckBoxList(QAbstractItemModel* model, QWidget* parent = nullptr);
    // Rows from a list of values.
    explicit JCheckBoxList(const QStringList& values, QWidget* parent = nullptr);

    CheckBoxSelectionModel* getCheckboxSelectionModel() const { return _selectionModel; }
    // Width, from a row's left edge, of the area where a release toggles the tick.
    int hotspot() const { return _hotspot; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void init();
    void toggleSelection(int index);
    // The row at the point, or the nearest row; -1 only when the list is empty.
    int rowNearest(const QPoint& point) const;
    void repaintRows(int first, int last);

    CheckBoxSelectionModel* _selectionModel;
    int _hotspot;
};
