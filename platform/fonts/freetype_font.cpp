/*
 * Opens one face of a font file through FreeType and turns single bytes into one-bit glyphs and
 * advances. Open does the steps that can fail and hands a sized face to the private constructor,
 * which installs the slant and derives the metrics from that size. A lookup then goes from byte to
 * glyph index to loaded glyph, and the result is cached per byte by const methods, without a lock.
 * FreeType loads into the face's one glyph slot, so Render and SmoothAdvance copy out what they
 * need before returning.
 */
#include "platform/fonts/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/windows_1252.h"

namespace vardo::platform {
namespace {

// FreeType's 26.6 fixed point, rounded down to whole pixels.
int32_t Pixels(FT_Pos value) { return static_cast<int32_t>(value >> 6); }
// Adding 32, half a pixel, makes the shift round to nearest: 95 gives 127 >> 6 = 1, 96 gives 128
// >> 6 = 2.
int32_t RoundedPixels(FT_Pos value) { return static_cast<int32_t>((value + 32) >> 6); }

// One FreeType for the process, kept alive by every face read with it.
std::shared_ptr<FT_LibraryRec_> Library() {
    // Built on the first call. A failed start is kept as an empty pointer, so later calls fail too
    // and do not try again.
    static const std::shared_ptr<FT_LibraryRec_> library = [] {
        FT_Library raw = nullptr;
        if (FT_Init_FreeType(&raw) != 0) return std::shared_ptr<FT_LibraryRec_>();
        return std::shared_ptr<FT_LibraryRec_>(raw, [](FT_Library done) { FT_Done_FreeType(done); });
    }();
    return library;
}

// Sizes the face to an em of `pixels`: a scalable face exactly, one of fixed
// sizes at the one nearest in height.
bool SetSize(FT_Face face, int32_t pixels) {
    if (FT_IS_SCALABLE(face)) return FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) == 0;
    if (face->num_fixed_sizes <= 0) return false;
    int nearest = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        // The strict comparison keeps the earlier size on a tie: with 10 and 14 listed and 12
        // asked for, 10 stays.
        if (std::abs(face->available_sizes[i].height - pixels) <
            std::abs(face->available_sizes[nearest].height - pixels)) {
            nearest = i;
        }
    }
    return FT_Select_Size(face, nearest) == 0;
}

// The rendered bitmap as one byte a pixel: monochrome as it is, grey and
// colour glyphs (of fonts that have no outlines) cut at half.
void CopyBits(const FT_Bitmap& bitmap, GlyphBits& glyph) {
    glyph.width = static_cast<int32_t>(bitmap.width);
    glyph.height = static_cast<int32_t>(bitmap.rows);
    glyph.bits.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
    for (int32_t row = 0; row < glyph.height; ++row) {
        // Rows lie `pitch` bytes apart, which may include padding, so the width cannot be used to
        // step between them.
        const uint8_t* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        uint8_t* out = glyph.bits.data() + static_cast<size_t>(row) * glyph.width;
        for (int32_t column = 0; column < glyph.width; ++column) {
            switch (bitmap.pixel_mode) {
                // Eight pixels to a byte, leftmost in the high bit: column 10 reads byte 1 under
                // 0x80 >> 2 = 0x20.
                case FT_PIXEL_MODE_MONO: out[column] = (line[column / 8] & (0x80 >> (column % 8))) != 0; break;
                case FT_PIXEL_MODE_GRAY: out[column] = line[column] >= 128; break;
                // The fourth byte is alpha; the colour itself plays no part.
                case FT_PIXEL_MODE_BGRA: out[column] = line[column * 4 + 3] >= 128; break;
                default: out[column] = 0; break;
            }
        }
    }
}

}  // namespace

struct FreeTypeFont::Face {
    // The destructor body closes the face before this member lets go, so the library is still
    // alive at that moment.
    std::shared_ptr<FT_LibraryRec_> library;
    FT_Face face = nullptr;
    bool symbol_charmap = false;
    // Empty until first asked for; a failed load is stored as 0.
    mutable std::array<std::optional<int32_t>, 256> smooth_advances;

    ~Face() {
        if (face != nullptr) FT_Done_Face(face);
    }
};

std::unique_ptr<FreeTypeFont> FreeTypeFont::Open(const std::string& path, int32_t face_index,
                                                 const FontRequest& request, const FontSynthesis& synthesis) {
    // Each early return below destroys this Face, which closes whatever was opened by then.
    auto face = std::make_unique<Face>();
    face->library = Library();
    if (face->library == nullptr || face_index < 0) return nullptr;
    if (FT_New_Face(face->library.get(), path.c_str(), face_index, &face->face) != 0) return nullptr;
    if (!SetSize(face->face, std::clamp(request.pixel_size, 1, kLargestPixelSize))) return nullptr;
    // No Unicode map: the face's first, which symbol fonts index from U+F000.
    // FreeType refuses some maps (variation sequences); the face then has
    // none and draws its missing glyph.
    if (face->face->charmap == nullptr && face->face->num_charmaps > 0 &&
        FT_Set_Charmap(face->face, face->face->charmaps[0]) == 0 && face->face->charmap != nullptr) {
        face->symbol_charmap = face->face->charmap->encoding == FT_ENCODING_MS_SYMBOL;
    }
    return std::unique_ptr<FreeTypeFont>(new FreeTypeFont(std::move(face), request, synthesis));
}

FreeTypeFont::FreeTypeFont(std::unique_ptr<Face> face, const FontRequest& request, const FontSynthesis& synthesis)
    : face_(std::move(face)), underlined_(request.underline), embolden_(synthesis.embolden) {
    const FT_Face ft = face_->face;
    const FT_Size_Metrics& size = ft->size->metrics;
    // A twenty-fourth of the em height in 26.6: an em of 48 pixels is 3072, which gives 128, or 2
    // pixels. Without emboldening the strength stays 0 and adds nothing to the widest character
    // below.
    if (embolden_) embolden_strength_ = std::max<FT_Pos>(FT_MulFix(ft->units_per_EM, size.y_scale) / 24, 1);
    const auto& m = synthesis.matrix;
    // FreeType keeps the transform with the face and applies it to later glyph loads, so setting
    // it once is enough.
    if (m[1] != 0 || m[0] != 0x10000 || m[2] != 0 || m[3] != 0x10000) {
        FT_Matrix matrix{static_cast<FT_Fixed>(m[0]), static_cast<FT_Fixed>(m[1]), static_cast<FT_Fixed>(m[2]),
                         static_cast<FT_Fixed>(m[3])};
        FT_Set_Transform(ft, &matrix, nullptr);
    }
    metrics_.ascent = Pixels(size.ascender);
    // The descender is negative below the baseline. Rounding down before the sign change rounds
    // the depth up: -200 becomes -4, then 4.
    metrics_.descent = -Pixels(size.descender);
    metrics_.widest_character = RoundedPixels(size.max_advance + embolden_strength_);
    if (FT_IS_SCALABLE(ft) && ft->underline_thickness > 0) {
        const FT_Pos thickness = FT_MulFix(ft->underline_thickness, size.y_scale);
        // FreeType gives the position of the stroke's centre, positive upwards; the sign is turned
        // so that it counts down. With centre 128 and thickness 64 the top edge is 96, which
        // rounds to 2 pixels below the baseline.
        const FT_Pos centre = -FT_MulFix(ft->underline_position, size.y_scale);
        metrics_.underline_thickness = std::max(RoundedPixels(thickness), 1);
        metrics_.underline_offset = std::max(RoundedPixels(centre - thickness / 2), 0);
    }
}

FreeTypeFont::~FreeTypeFont() = default;

std::string FreeTypeFont::FamilyName() const {
    return face_->face->family_name != nullptr ? face_->face->family_name : "";
}

bool FreeTypeFont::IsScalable() const { return FT_IS_SCALABLE(face_->face); }

uint32_t FreeTypeFont::GlyphIndex(uint8_t character) const {
    // Byte 0x41 is looked up as 0xF041.
    if (face_->symbol_charmap) return FT_Get_Char_Index(face_->face, 0xF000 + character);
    const std::optional<char32_t> code_point = CodePointOfWindows1252(character);
    // Index 0 is the font's missing glyph.
    return code_point ? FT_Get_Char_Index(face_->face, *code_point) : 0;
}

const GlyphBits& FreeTypeFont::Glyph(uint8_t character) const {
    // Each glyph has its own heap object, so a reference handed out stays valid while the font
    // lives.
    std::unique_ptr<GlyphBits>& glyph = glyphs_[character];
    if (glyph == nullptr) glyph = std::make_unique<GlyphBits>(Render(character));
    return *glyph;
}

GlyphBits FreeTypeFont::Render(uint8_t character) const {
    GlyphBits glyph;
    const FT_Face ft = face_->face;
    // A face to embolden is rendered after its outline has grown.
    const FT_Int32 flags = embolden_ ? FT_LOAD_TARGET_MONO : FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
    // A failure returns the glyph as default-built, and Glyph caches it like a rendered one.
    if (FT_Load_Glyph(ft, GlyphIndex(character), flags) != 0) return glyph;
    const FT_GlyphSlot slot = ft->glyph;
    FT_Pos advance = slot->advance.x;
    // The advance grows with the outline, so that thickened letters keep their spacing. A glyph
    // stored as a bitmap has no outline and stays as it is.
    if (embolden_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&slot->outline, embolden_strength_);
        advance += embolden_strength_;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
    glyph.advance = Pixels(advance);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    CopyBits(slot->bitmap, glyph);
    return glyph;
}

int32_t FreeTypeFont::SmoothAdvance(uint8_t character) const {
    std::optional<int32_t>& advance = face_->smooth_advances[character];
    if (!advance) {
        advance = FT_Load_Glyph(face_->face, GlyphIndex(character), FT_LOAD_DEFAULT) == 0
                      ? Pixels(face_->face->glyph->advance.x)
                      : 0;
    }
    return *advance;
}

}  // namespace vardo::platform
