#pragma once
// Counts over the to-do list, for the status bar.
class ModelStats {
public:
    ModelStats(int totalItems, int totalCompleted, int totalAlarms, int totalTriggeredAlarms)
        : _totalItems(totalItems), _totalCompleted(totalCompleted), _totalAlarms(totalAlarms),
          _totalTriggeredAlarms(totalTriggeredAlarms) {}

    int getTotalItems() const { return _totalItems; }
    int getTotalCompleted() const { return _totalCompleted; }
    // Items with an alarm that are not completed (fired ones included).
    int getTotalAlarms() const { return _totalAlarms; }
    // Items in the fired state.
    int getTotalTriggeredAlarms() const { return _totalTriggeredAlarms; }

private:
    int _totalItems;
    int _totalCompleted;
    int _totalAlarms;
    int _totalTriggeredAlarms;
};
