/*
 * Stamps an upright bar at a path point, its size taken from the settings and each pixel's colour
 * from the current texture.
 */
#include "easel/pens/bar_nib.h"

#include "easel/surface/textures.h"

namespace vardo {
namespace {

constexpr Size kBarSizes[3] = {Size(1, 3), Size(3, 9), Size(5, 14)};

}  // namespace

Rect BarNib::Stamp(Point& last, Point point, Bitmap& overlay, Point /*reference*/, bool /*force*/) {
    const EaselSettings& settings = CurrentEaselSettings();
    const Texture& texture = CurrentTexture();
    const Rect changed = DrawTip(overlay, point, kBarSizes[NibSizeIndex(settings)],
                                 [&](int32_t, int32_t, int32_t x, int32_t y) -> int32_t {
                                     // Looks up the texel by the second pair of coordinates, not
                                     // the column and row.
                                     return PatternColour(texture.TexelAt(x, y), settings);
                                 });
    last = point;
    return changed;
}

}  // namespace vardo
