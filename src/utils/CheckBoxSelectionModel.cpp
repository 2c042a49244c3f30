#include "CheckBoxSelectionModel.h"

#include <algorithm>

void CheckBoxSelectionModel::addSelectionInterval(int index0, int index1) {
    if (index0 < 0 || index1 < 0)
        return;
    std::set<int> next = _ticked;
    for (int i = std::min(index0, index1); i <= std::max(index0, index1); ++i)
        next.insert(i);
    change(next);
}

void CheckBoxSelectionModel::removeSelectionInterval(int index0, int index1) {
    if (index0 < 0 || index1 < 0)
        return;
    std::set<int> next = _ticked;
    next.erase(next.lower_bound(std::min(index0, index1)), next.upper_bound(std::max(index0, index1)));
    change(next);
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
    std::set_symmetric_difference(_ticked.begin(), _ticked.end(), next.begin(), next.end(),
                                  std::back_inserter(changed));
    if (changed.empty())
        return;
    first = changed.front();
    last = changed.back();
    _ticked = next;
    emit valueChanged(first, last);
}
