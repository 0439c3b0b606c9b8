#pragma once
// Lettering for the sample title's pictures, rendered when the title is
// written from the installed Liberation Sans through the platform's font
// layer. The glyphs are rendered in one bit a pixel, so a keyed picture takes
// them without a fringe and the same font writes the same pixels on every
// run.

#include <cstdint>
#include <string_view>

#include "engine/runtime/core/geometry.h"
#include "tests/support/picture_builder.h"

namespace vardo::sample {

// Debian's place for the font (package fonts-liberation).
inline constexpr const char* kLetteringFontPath = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Draws `text` (ASCII) in `colour`, `pixel_size` pixels from the ascender to
// the descender, its box centred on `centre`; what falls outside the grid is
// left out. Throws std::runtime_error when the font is missing or FreeType
// cannot read it.
void DrawLettering(PixelGrid& grid, std::string_view text, int pixel_size, Point centre, uint8_t colour);

// The width of the text as DrawLettering sets it, from the advances.
int LetteringWidth(std::string_view text, int pixel_size);

// One character as a font holds it: a picture as wide as the character's
// advance and as tall as the face's line (ascender to descender), the
// character on the baseline in `colour` over colour 0, and the rows above
// the baseline.
struct LetteredGlyph {
    PixelGrid grid;
    int16_t rows_above_baseline = 0;
};
LetteredGlyph RenderGlyph(char character, int pixel_size, uint8_t colour);

}  // namespace vardo::sample
