#include "platform/stage_letterbox.h"

#include <algorithm>
#include <cstdint>

namespace vardo::platform {

namespace {

// Division rounding down, also for negative numerators (points left of or
// above the stage must stay outside it).
int64_t FloorDivide(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

StageLetterbox::StageLetterbox(int window_width, int window_height, bool whole_factors) {
    if (window_width <= 0 || window_height <= 0) {
        window_width = kStageWidth;
        window_height = kStageHeight;
    }
    const int64_t w = window_width;
    const int64_t h = window_height;
    const int64_t factor = std::min(w / kStageWidth, h / kStageHeight);
    if (whole_factors && factor >= 1) {
        const int64_t width = factor * kStageWidth;
        const int64_t height = factor * kStageHeight;
        stage_ = {static_cast<int>((w - width) / 2), static_cast<int>((h - height) / 2), static_cast<int>(width),
                  static_cast<int>(height)};
        return;
    }
    // Integer arithmetic throughout, so the same window always gives the same
    // pixels. Compare w/640 with h/480 without dividing.
    if (w * kStageHeight <= h * kStageWidth) {
        // Narrower than the stage's shape: full width, bars above and below.
        const int64_t height = std::max<int64_t>(1, w * kStageHeight / kStageWidth);
        stage_ = {0, static_cast<int>((h - height) / 2), window_width, static_cast<int>(height)};
    } else {
        // Wider: full height, bars left and right.
        const int64_t width = std::max<int64_t>(1, h * kStageWidth / kStageHeight);
        stage_ = {static_cast<int>((w - width) / 2), 0, static_cast<int>(width), window_height};
    }
}

StagePoint StageLetterbox::WindowToStage(WindowPoint point) const {
    // The stage pixel under the window pixel's middle.
    const int64_t x = FloorDivide((2 * (int64_t{point.x} - stage_.x) + 1) * kStageWidth, 2 * int64_t{stage_.width});
    const int64_t y = FloorDivide((2 * (int64_t{point.y} - stage_.y) + 1) * kStageHeight, 2 * int64_t{stage_.height});
    return {ClampToInt(x), ClampToInt(y)};
}

WindowPoint StageLetterbox::StageToWindow(StagePoint point) const {
    // The window pixel under the stage pixel's middle.
    const int64_t x = FloorDivide((2 * int64_t{point.x} + 1) * stage_.width, 2 * kStageWidth);
    const int64_t y = FloorDivide((2 * int64_t{point.y} + 1) * stage_.height, 2 * kStageHeight);
    return {ClampToInt(stage_.x + x), ClampToInt(stage_.y + y)};
}

}  // namespace vardo::platform
