#pragma once
// Which rows of a check-box list are ticked: any set of rows (several intervals), kept apart
// from the list's ordinary selection. Every change is announced with the range of rows it
// touched.
#include <QObject>
#include <set>

class CheckBoxSelectionModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The interval runs from the smaller to the larger index; a negative index changes nothing.
    void addSelectionInterval(int index0, int index1);
    void removeSelectionInterval(int index0, int index1);
    // Exactly the interval is ticked afterwards.
    void setSelectionInterval(int index0, int index1);
    void clearSelection();

    bool isSelectedIndex(int index) const { return _ticked.count(index) != 0; }
    bool isSelectionEmpty() const { return _ticked.empty(); }
    // -1 when nothing is ticked.
    int getMinSelectionIndex() const { return _ticked.empty() ? -1 : *_ticked.begin(); }
    int getMaxSelectionIndex() const { return _ticked.empty() ? -1 : *_ticked.rbegin(); }

signals:
    // Rows firstIndex to lastIndex (inclusive) may have changed.
    void valueChanged(int firstIndex, int lastIndex);

private:
    // Makes next the ticked rows and announces the rows that changed, if any.
    void change(const std::set<int>& next);

    std::set<int> _ticked;
};
