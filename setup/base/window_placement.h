#pragma once
// Where a launcher dialog opens: centred over its owner (or, without one,
// over the desktop's work area), then moved just enough to lie wholly inside
// the work area. Every launcher dialog places itself this way when it opens.

#include <optional>

namespace vardo::setup {

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// A rectangle of desktop pixels; right and bottom edges exclusive.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

struct DesktopArea {
    WindowRect screen;     // the whole screen
    WindowRect work_area;  // the screen without the desktop's panels; may be empty
};

// The window's rectangle, centred over `owner` (none: over the work area)
// and kept inside the work area (the whole screen when the work area is
// empty). A window larger than the area keeps its left and top edges on the
// area's.
WindowRect CentreWindow(WindowSize window, const std::optional<WindowRect>& owner, const DesktopArea& desktop);

}  // namespace vardo::setup
