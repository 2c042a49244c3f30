/*
 * Passes the call straight to JCalvexPicker's time-mode entry point; instance() hands out one
 * function-local static chooser, built on first use.
 */
#include "DateTimeChooser.h"

#include "jcalvex/JCalvexPicker.h"

std::optional<qint64> JCalvexChooser::showSingleSelectionWithTime(QWidget* target, std::optional<qint64> instant,
                                                                  int position) {
    return JCalvexPicker::showSingleSelectionWithTime(target, instant, position);
}

DateTimeChooser& JCalvexChooser::instance() {
    static JCalvexChooser chooser;
    return chooser;
}
