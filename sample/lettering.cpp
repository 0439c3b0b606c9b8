#include "sample/lettering.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/fonts/freetype_font.h"
#include "platform/fonts/one_bit_image.h"
#include "platform/fonts/wrapped_text.h"

namespace vardo::sample {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("lettering: " + what); }

// The installed face at a pixel size.
std::unique_ptr<platform::FreeTypeFont> OpenFace(int pixel_size) {
    if (!std::filesystem::exists(kLetteringFontPath)) {
        Fail(std::string("the font ") + kLetteringFontPath + " is missing (Debian package fonts-liberation)");
    }
    platform::FontRequest request;
    request.pixel_size = pixel_size;
    auto font = platform::FreeTypeFont::Open(kLetteringFontPath, 0, request);
    if (font == nullptr) Fail(std::string("FreeType cannot read ") + kLetteringFontPath + " at that size");
    return font;
}

// Centred by the advances of smoothed text, as the sample's pictures were
// first lettered.
int SmoothWidth(const platform::FreeTypeFont& font, std::string_view text) {
    int width = 0;
    for (const char character : text) width += font.SmoothAdvance(static_cast<uint8_t>(character));
    return width;
}

// Draws the text with its pen at `pen` and its cell's top at `top`.
void Draw(PixelGrid& grid, const platform::Font& font, std::string_view text, int pen, int top, uint8_t colour) {
    platform::OneBitImage bits(grid.width, grid.height);
    platform::DrawTextLine(font, text, bits, pen, top);
    // Row by row: every frame of the sample's movies is lettered.
    for (int y = 0; y < grid.height; ++y) {
        const uint8_t* set = bits.Row(y);
        uint8_t* row = &grid.At(0, y);
        for (int x = 0; x < grid.width; ++x) {
            if (set[x] != 0) row[x] = colour;
        }
    }
}

}  // namespace

void DrawLettering(PixelGrid& grid, std::string_view text, int pixel_size, Point centre, uint8_t colour) {
    const auto font = OpenFace(pixel_size);
    const int top = centre.y - font->Metrics().CellHeight() / 2;
    Draw(grid, *font, text, centre.x - SmoothWidth(*font, text) / 2, top, colour);
}

int LetteringWidth(std::string_view text, int pixel_size) { return SmoothWidth(*OpenFace(pixel_size), text); }

LetteredGlyph RenderGlyph(char character, int pixel_size, uint8_t colour) {
    const auto font = OpenFace(pixel_size);
    const std::string_view text(&character, 1);
    LetteredGlyph glyph;
    glyph.grid = PixelGrid(std::max(1, SmoothWidth(*font, text)), font->Metrics().CellHeight());
    Draw(glyph.grid, *font, text, 0, 0, colour);
    glyph.rows_above_baseline = static_cast<int16_t>(font->Metrics().ascent);
    return glyph;
}

}  // namespace vardo::sample
