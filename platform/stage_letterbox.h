#pragma once
// Where the 640 × 480 stage sits in a window of another size: scaled as large
// as it fits with its shape kept, centred, with black bars on the two sides
// that are left over. The one home of the mapping between window pixels and
// stage pixels, used both to draw the stage and to read the pointer.

#include "platform/stage_screen.h"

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
    StageLetterbox(int window_width, int window_height);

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
