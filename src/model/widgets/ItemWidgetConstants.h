#pragma once
// Colours and sizes shared by the widgets of a to-do item.
#include <QColor>

struct ItemWidgetConstants {
    // The body's colour: text area, tool bar and its children, fired-alarm strip, border.
    static inline const QColor PARCHMENT = QColor(248, 238, 224);
    // The line above the tool bar.
    static inline const QColor TOOLBAR_LINE = QColor(128, 128, 128);
    static constexpr int BODY_BORDER = 2;
    static constexpr int STRIP_GAP = 5;
    // An empty panel in a flow row takes twice the gap each way.
    static constexpr int STRIP_SPACER = 2 * STRIP_GAP;
    static constexpr int TOOLBAR_STRUT = 8;
    static constexpr int ICON_SIZE = 16;
    // Room kept beside the title's clock icons.
    static constexpr int TITLE_ICON_MARGIN = 6;
    // The most characters of a summary the title lays out: it shows about one line, and Qt
    // takes time that grows with the square of a run's length to wrap a run without blanks
    // (a summary of a megabyte held the window for over a minute at every paint).
    static constexpr int TITLE_MAX_CHARACTERS = 2000;
};
