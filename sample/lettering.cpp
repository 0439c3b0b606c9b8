#include "sample/lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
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

// The installed face at a pixel size.
class SizedFace {
public:
    explicit SizedFace(int pixel_size) {
        if (!std::filesystem::exists(kLetteringFontPath)) {
            Fail(std::string("the font ") + kLetteringFontPath + " is missing (Debian package fonts-liberation)");
        }
        FT_Library raw_library = nullptr;
        if (FT_Init_FreeType(&raw_library) != 0) Fail("FreeType does not start");
        library_.reset(raw_library);
        FT_Face raw_face = nullptr;
        if (FT_New_Face(library_.get(), kLetteringFontPath, 0, &raw_face) != 0) {
            Fail(std::string("FreeType cannot read ") + kLetteringFontPath);
        }
        face_.reset(raw_face);
        if (FT_Set_Pixel_Sizes(face_.get(), 0, static_cast<FT_UInt>(pixel_size)) != 0) Fail("no such size");
    }

    int Ascender() const { return Pixels(face_->size->metrics.ascender); }
    int LineHeight() const { return Ascender() - Pixels(face_->size->metrics.descender); }
    int Advance(char character) const {
        Load(face_.get(), character, FT_LOAD_DEFAULT);
        return Pixels(face_->glyph->advance.x);
    }
    int Width(std::string_view text) const {
        int width = 0;
        for (const char character : text) width += Advance(character);
        return width;
    }
    // Draws the character with its pen at x and its baseline at y; answers
    // its advance.
    int Draw(PixelGrid& grid, char character, int pen, int baseline, uint8_t colour) const {
        Load(face_.get(), character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
        const FT_GlyphSlot glyph = face_->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
            Fail("the glyph is not rendered in one bit a pixel");
        }
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const uint8_t* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            const int y = baseline - glyph->bitmap_top + static_cast<int>(row);
            for (unsigned column = 0; column < bitmap.width; ++column) {
                if ((bits[column / 8] & (0x80 >> (column % 8))) == 0) continue;
                const int x = pen + glyph->bitmap_left + static_cast<int>(column);
                if (x >= 0 && y >= 0 && x < grid.width && y < grid.height) grid.At(x, y) = colour;
            }
        }
        return Pixels(glyph->advance.x);
    }

private:
    Library library_;
    Face face_;
};

}  // namespace

void DrawLettering(PixelGrid& grid, std::string_view text, int pixel_size, Point centre, uint8_t colour) {
    const SizedFace face(pixel_size);
    const int width = face.Width(text);
    const int baseline = centre.y - face.LineHeight() / 2 + face.Ascender();
    int pen = centre.x - width / 2;
    for (const char character : text) pen += face.Draw(grid, character, pen, baseline, colour);
}

int LetteringWidth(std::string_view text, int pixel_size) { return SizedFace(pixel_size).Width(text); }

LetteredGlyph RenderGlyph(char character, int pixel_size, uint8_t colour) {
    const SizedFace face(pixel_size);
    LetteredGlyph glyph;
    glyph.grid = PixelGrid(std::max(1, face.Advance(character)), face.LineHeight());
    face.Draw(glyph.grid, character, 0, face.Ascender(), colour);
    glyph.rows_above_baseline = static_cast<int16_t>(face.Ascender());
    return glyph;
}

}  // namespace vardo::sample
