#include "sample/lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace vardo::sample {
namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("lettering: " + what); }

// FreeType's 26.6 fixed point, rounded down to whole pixels.
int Pixels(FT_Pos value) { return static_cast<int>(value >> 6); }

void Load(FT_Face face, char character, FT_Int32 flags) {
    if (FT_Load_Char(face, static_cast<unsigned char>(character), flags) != 0) {
        Fail(std::string("no glyph for '") + character + "'");
    }
}

}  // namespace

void DrawLettering(PixelGrid& grid, std::string_view text, int pixel_size, Point centre, uint8_t colour) {
    if (!std::filesystem::exists(kLetteringFontPath)) {
        Fail(std::string("the font ") + kLetteringFontPath + " is missing (Debian package fonts-liberation)");
    }
    FT_Library raw_library = nullptr;
    if (FT_Init_FreeType(&raw_library) != 0) Fail("FreeType does not start");
    const Library library(raw_library);
    FT_Face raw_face = nullptr;
    if (FT_New_Face(library.get(), kLetteringFontPath, 0, &raw_face) != 0) {
        Fail(std::string("FreeType cannot read ") + kLetteringFontPath);
    }
    const Face face(raw_face);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixel_size)) != 0) Fail("no such size");

    // The width of the whole text, from its advances.
    int width = 0;
    for (const char character : text) {
        Load(face.get(), character, FT_LOAD_DEFAULT);
        width += Pixels(face->glyph->advance.x);
    }
    const int ascender = Pixels(face->size->metrics.ascender);
    const int height = ascender - Pixels(face->size->metrics.descender);
    const int baseline = centre.y - height / 2 + ascender;

    int pen = centre.x - width / 2;
    for (const char character : text) {
        Load(face.get(), character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) Fail("the glyph is not rendered in one bit a pixel");
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const uint8_t* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            const int y = baseline - glyph->bitmap_top + static_cast<int>(row);
            for (unsigned column = 0; column < bitmap.width; ++column) {
                if ((bits[column / 8] & (0x80 >> (column % 8))) == 0) continue;
                const int x = pen + glyph->bitmap_left + static_cast<int>(column);
                if (x >= 0 && y >= 0 && x < grid.width && y < grid.height) grid.At(x, y) = colour;
            }
        }
        pen += Pixels(glyph->advance.x);
    }
}

}  // namespace vardo::sample
