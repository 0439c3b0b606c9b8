#pragma once
// A pen's tip, which the pen stamps at each point of the mouse's path, and
// what every nib shares: the tip centred on the point, pixels outside the
// overlay skipped, and the tip's rectangle grown by one as the answer.

#include <algorithm>
#include <cstdint>

#include "easel/surface/easel_settings.h"
#include "easel/surface/easel_tool.h"
#include "easel/surface/image_pixels.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class Nib {
public:
    virtual ~Nib() = default;

    // Draws the tip at the point into the overlay and makes `last` the
    // point; answers the rectangle it changed. A nib that keeps its distance
    // from the last point answers an empty rectangle and leaves `last` while
    // the point is too near, unless the point is the reference point or the
    // stamp is forced.
    virtual Rect Stamp(Point& last, Point point, Bitmap& overlay, Point reference, bool force) = 0;
    // The code of the pen that carries the nib.
    virtual ToolCode Code() const = 0;
};

// The settings' size code as an index of the three sizes (0, 1, 2).
inline int32_t NibSizeIndex(const EaselSettings& settings) { return std::clamp(settings.size_code, 0, 2); }

// The tip of the size at the point: its top left at (x - width / 2, y - height / 2).
inline Rect TipRect(Point point, Size size) {
    return Rect(point.x - size.width / 2, point.y - size.height / 2, size.width, size.height);
}

// Draws a tip of the size at the point: colour_of(column, row, x, y) gives
// the colour of the tip's pixel (column, row), which lies at (x, y) of the
// overlay, or -1 to leave it. Answers the tip's rectangle grown by one.
template <typename ColourOf>
Rect DrawTip(Bitmap& overlay, Point point, Size size, ColourOf&& colour_of) {
    const Rect tip = TipRect(point, size);
    const ImagePixels pixels(overlay);
    const int32_t first_row = std::max(0, -tip.y);
    const int32_t end_row = std::min(size.height, pixels.Height() - tip.y);
    const int32_t first_column = std::max(0, -tip.x);
    const int32_t end_column = std::min(size.width, pixels.Width() - tip.x);
    for (int32_t row = first_row; row < end_row; ++row) {
        const int32_t y = tip.y + row;
        uint8_t* line = pixels.Row(y);
        for (int32_t column = first_column; column < end_column; ++column) {
            const int32_t x = tip.x + column;
            const int32_t colour = colour_of(column, row, x, y);
            if (colour >= 0) line[x] = static_cast<uint8_t>(colour);
        }
    }
    return GrownByOne(tip);
}

}  // namespace vardo
