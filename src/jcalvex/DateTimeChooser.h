#pragma once
// How a command asks the user for a day and time against a widget. The real one opens the
// modal picker; tests of the callers put a fake in its place.
#include <QtGlobal>
#include <optional>

class QWidget;

class DateTimeChooser {
public:
    virtual ~DateTimeChooser() = default;
    // The accepted instant (minute precision), or none when the user cancelled.
    virtual std::optional<qint64> showSingleSelectionWithTime(QWidget* target, std::optional<qint64> instant,
                                                              int position) = 0;
};

// Opens JCalvexPicker.
class JCalvexChooser : public DateTimeChooser {
public:
    std::optional<qint64> showSingleSelectionWithTime(QWidget* target, std::optional<qint64> instant,
                                                      int position) override;
    // A shared instance for callers that hold no chooser of their own.
    static DateTimeChooser& instance();
};
