#pragma once
// Where the 640 × 480 stage sits in a window of another size: scaled as large
// as it fits with its shape kept (or, when asked, by the largest whole factor
// that fits, so every stage pixel is the same number of window pixels),
// centred, with black bars on the sides that are left over. The one home of the mapping between window pixels and
// stage pixels, used both to draw the stage and to read the pointer.

#include "platform/stage_geometry.h"

namespace vardo::platform {

struct WindowPoint {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const WindowPoint&) const = default;
};

// A rectangle of window pixels; right and bottom edges exclusive.
struct WindowArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const WindowArea&) const = default;
};

class StageLetterbox {
public:
    // A window of no size (minimised) is taken as one of the stage's size.
    // Whole factors apply only to a window that holds the stage at least
    // once; a smaller one is filled as without them.
    StageLetterbox(int window_width, int window_height, bool whole_factors = false);

    // The window pixels the stage covers.
    const WindowArea& StageInWindow() const { return stage_; }

    // The stage pixel under the middle of a window pixel. Over the bars, or
    // outside the window, the answer lies outside the stage on that side.
    StagePoint WindowToStage(WindowPoint point) const;

    // The window pixel under the middle of a stage pixel, so that
    // WindowToStage gives the stage pixel back whenever the stage is shown
    // at least at its own size.
    WindowPoint StageToWindow(StagePoint point) const;

private:
    WindowArea stage_;
};

}  // namespace vardo::platform
