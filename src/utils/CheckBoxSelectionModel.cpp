/*
 * Keeps the ticked rows in an ordered set and, on every change that really adds or removes rows,
 * emits the lowest and highest changed row. Calls that change nothing emit nothing.
 */
#include "CheckBoxSelectionModel.h"

#include <algorithm>
#include <iterator>

void CheckBoxSelectionModel::addSelectionInterval(int index0, int index1) {
    if (index0 < 0 || index1 < 0)
        return;
    // In place: a copy of every tick per call made ticking thousands of rows one by one take seconds.
    int first = -1;
    int last = -1;
    for (int i = std::min(index0, index1); i <= std::max(index0, index1); ++i) {
        // Only rows that were not ticked yet count, so the reported range covers new ticks only:
        // with {3} ticked, adding (5, 2) ticks 2, 4 and 5 and announces (2, 5).
        if (_ticked.insert(i).second) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first >= 0)
        emit valueChanged(first, last);
}

void CheckBoxSelectionModel::removeSelectionInterval(int index0, int index1) {
    if (index0 < 0 || index1 < 0)
        return;
    // The two bounds enclose exactly the ticked rows inside the interval, so the announced range
    // runs from the lowest to the highest row actually removed.
    const auto from = _ticked.lower_bound(std::min(index0, index1));
    const auto to = _ticked.upper_bound(std::max(index0, index1));
    if (from == to)
        return;
    const int first = *from;
    const int last = *std::prev(to);
    _ticked.erase(from, to);
    emit valueChanged(first, last);
}

void CheckBoxSelectionModel::setSelectionInterval(int index0, int index1) {
    if (index0 < 0 || index1 < 0)
        return;
    std::set<int> next;
    for (int i = std::min(index0, index1); i <= std::max(index0, index1); ++i)
        next.insert(i);
    change(next);
}

void CheckBoxSelectionModel::clearSelection() { change({}); }

void CheckBoxSelectionModel::change(const std::set<int>& next) {
    int first = -1;
    int last = -1;
    std::vector<int> changed;
    // Both sets are ordered, so the difference comes out sorted: {2, 5} replaced by {5, 7} differs
    // in {2, 7} and announces (2, 7).
    std::set_symmetric_difference(_ticked.begin(), _ticked.end(), next.begin(), next.end(),
                                  std::back_inserter(changed));
    if (changed.empty())
        return;
    first = changed.front();
    last = changed.back();
    _ticked = next;
    emit valueChanged(first, last);
}
