/*
 * Moves a height one pixel per call between 0 and -50, turning at each end.
 */
#include "title/framework/scene/see_saw.h"

namespace vardo {

int32_t SeeSaw::Step(int32_t y) {
    // From 5 this gives 0 with the direction unchanged; the next call sets the direction and gives
    // -1.
    if (y > kTop) return kTop;
    if (y < kBottom) return kBottom;
    if (y == kTop) {
        moving_up_ = true;
        return kTop - 1;
    }
    if (y == kBottom) {
        moving_up_ = false;
        return kBottom + 1;
    }
    return moving_up_ ? y - 1 : y + 1;
}

}  // namespace vardo
