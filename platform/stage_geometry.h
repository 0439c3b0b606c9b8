#pragma once
// The stage's pixel geometry: its 640 × 480 size, points and areas of stage
// pixels, the runs of pixels a region is made of, and a view of a picture of
// palette indices that someone else holds (the engine's frame buffer).

#include <cstddef>
#include <cstdint>

namespace vardo::platform {

inline constexpr int kStageWidth = 640;
inline constexpr int kStageHeight = 480;

struct StagePoint {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const StagePoint&) const = default;
};

// A rectangle of stage pixels; right and bottom edges exclusive.
struct StageArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const StageArea&) const = default;
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
};

inline constexpr StageArea kWholeStage{0, 0, kStageWidth, kStageHeight};

// The part of an area that lies inside another (empty when they do not meet).
StageArea Intersect(const StageArea& a, const StageArea& b);
// The smallest area holding both (the other one when either is empty).
StageArea Unite(const StageArea& a, const StageArea& b);

// One row's run of pixels: columns left .. right − 1 of row y.
struct ScreenSpan {
    int y = 0;
    int left = 0;
    int right = 0;
    constexpr bool operator==(const ScreenSpan&) const = default;
};

// A picture of palette indices held by the caller. Row y starts at
// top_left + y × stride; the stride is negative for rows stored bottom-up.
struct StageFrameView {
    const uint8_t* top_left = nullptr;
    ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;

    const uint8_t* Row(int y) const { return top_left + static_cast<ptrdiff_t>(y) * stride; }
};

}  // namespace vardo::platform
