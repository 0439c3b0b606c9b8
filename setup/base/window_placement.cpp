#include "setup/base/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace vardo::setup {
namespace {

// The start of a length centred over another, in 64 bits so that no size
// overflows.
int CentredStart(int over_start, int over_length, int length) {
    return static_cast<int>(int64_t{over_start} + (int64_t{over_length} - length) / 2);
}

// Moves a start just enough to keep the length inside the area; the area's
// start wins when the length does not fit.
int KeptInside(int start, int length, int area_start, int area_length) {
    const int64_t last_start = int64_t{area_start} + area_length - length;
    return static_cast<int>(std::max<int64_t>(area_start, std::min<int64_t>(start, last_start)));
}

}  // namespace

WindowRect CentreWindow(WindowSize window, const std::optional<WindowRect>& owner, const DesktopArea& desktop) {
    const WindowRect& area = desktop.work_area.IsEmpty() ? desktop.screen : desktop.work_area;
    const WindowRect& over = owner ? *owner : area;
    WindowRect placed{CentredStart(over.x, over.width, window.width), CentredStart(over.y, over.height, window.height),
                      window.width, window.height};
    placed.x = KeptInside(placed.x, window.width, area.x, area.width);
    placed.y = KeptInside(placed.y, window.height, area.y, area.height);
    return placed;
}

}  // namespace vardo::setup
