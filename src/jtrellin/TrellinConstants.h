#pragma once
// Fixed figures of the folding list, in one place.

namespace TrellinConstants {

// Fold animation: percent of the body per tick, milliseconds between ticks.
constexpr int DEFAULT_ANIMATION_STEP = 5;
constexpr int DEFAULT_ANIMATION_RATE = 8;
// Bodies larger than this fold at once: they bound the memory one fold's body image takes.
constexpr int MAX_ANIMATED_BLIND_HEIGHT = 1000;
constexpr long long MAX_ANIMATED_BLIND_AREA = 500000;
// Width of the rectangle scrolled into view when an item opens.
constexpr int SCROLL_RECT_WIDTH = 10;

// Scrolling of the list in its scroll area.
constexpr int UNIT_INCREMENT = 5;
constexpr int BLOCK_INCREMENT = 25;

// Plinth height of a default item.
constexpr int DEFAULT_PLINTH_HEIGHT = 60;

// Drag and drop: the border zone that autoscrolls, the scroll bar's own block increment
// used for each autoscroll step, and how often a resting pointer repeats the step (the
// toolkit sends drag-move events only when the pointer moves).
constexpr int AUTOSCROLL_INSET = 20;
constexpr int AUTOSCROLL_BLOCK = 10;
constexpr int AUTOSCROLL_REPEAT_INTERVAL = 50;
constexpr int DROP_CUE_HEIGHT = 2;
constexpr double DRAG_IMAGE_OPACITY = 0.5;
constexpr double DRAG_GRADIENT_OPACITY = 0.6;

} // namespace TrellinConstants
