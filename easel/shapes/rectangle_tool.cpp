/*
 * Draws a rectangle's outline pixel by pixel and fills its inside from the current texture.
 * Outline and interior share no pixel, since the fill starts one past the near edges and stops one
 * short of the far ones. The outline therefore needs no second pass after the fill.
 */
#include "easel/shapes/rectangle_tool.h"

#include <algorithm>

#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "easel/surface/textures.h"

namespace vardo {

void RectangleTool::DrawShape(Bitmap& overlay, const Rect& bounds) const { DrawRectangle(overlay, bounds); }

void DrawRectangle(Bitmap& overlay, const Rect& bounds) {
    const ImagePixels pixels(overlay);
    const EaselSettings& settings = CurrentEaselSettings();
    const Texture& texture = CurrentTexture();
    const uint8_t outline = settings.foreground_colour;
    const int64_t x = bounds.x;
    const int64_t y = bounds.y;
    // The far edges are summed in 64 bits, so a large position plus a large size cannot overflow.
    const int64_t right = x + bounds.width;
    const int64_t bottom = y + bounds.height;
    const int64_t width = pixels.Width();
    const int64_t height = pixels.Height();

    // Rows skip column 0; columns take every row of the image.
    const int64_t first_column = std::max<int64_t>(x, 1);
    const int64_t last_column = std::min(right, width - 1);
    const int64_t first_row = std::max<int64_t>(y, 0);
    const int64_t last_row = std::min(bottom, height - 1);
    const auto horizontal = [&](int64_t row) {
        for (int64_t column = first_column; column <= last_column; ++column) {
            pixels.Set(static_cast<int32_t>(column), static_cast<int32_t>(row), outline);
        }
    };
    const auto vertical = [&](int64_t column) {
        for (int64_t row = first_row; row <= last_row; ++row) {
            pixels.Set(static_cast<int32_t>(column), static_cast<int32_t>(row), outline);
        }
    };
    // An edge cut off by the image is left out, not moved to the border: with y = -3 there is no
    // top line, and the texture starts at row 0 with i = 3.
    if (y >= 0) horizontal(y);
    if (bottom < height) horizontal(bottom);
    if (x > 0) vertical(x);
    if (right < width) vertical(right);

    for (int64_t i = std::max<int64_t>(1, -y); i < bounds.height && y + i < height; ++i) {
        const int32_t texel_row = static_cast<int32_t>(i - y - 1);
        for (int64_t j = std::max<int64_t>(1, -x); j < bounds.width && x + j < width; ++j) {
            // The texel depends on the rectangle's position as well as the pixel's, so the pattern
            // shifts when the rectangle moves. With x = 3, pixel 4 (j = 1) asks for texel column
            // -3.
            const uint8_t texel = texture.TexelAt(static_cast<int32_t>(j - x - 1), texel_row);
            pixels.Set(static_cast<int32_t>(x + j), static_cast<int32_t>(y + i), PatternColour(texel, settings));
        }
    }
}

}  // namespace vardo
