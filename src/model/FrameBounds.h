#pragma once
// A window rectangle as stored in the settings (x, y, width, height in pixels).
struct FrameBounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FrameBounds&) const = default;
};
