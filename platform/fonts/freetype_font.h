#pragma once
// A font file read with FreeType, at one size, its glyphs rendered in one
// bit a pixel (FreeType's monochrome rendering, hinted for it). A face
// without the weight or slant asked for can be emboldened or slanted.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/fonts/font.h"

namespace vardo::platform {

// What a face lacks and is made up for.
struct FontSynthesis {
    bool embolden = false;
    // A slant of the outlines, as a 2 × 2 matrix in 16.16 fixed point; the
    // identity slants nothing.
    std::array<int64_t, 4> matrix = {0x10000, 0, 0, 0x10000};  // xx, xy, yx, yy
};

class FreeTypeFont final : public Font {
public:
    // Face `face_index` of the file at the request's size, weight and slant
    // as the file has them; none when FreeType cannot read the face or size it.
    static std::unique_ptr<FreeTypeFont> Open(const std::string& path, int32_t face_index,
                                              const FontRequest& request, const FontSynthesis& synthesis = {});
    ~FreeTypeFont() override;
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    const FontMetrics& Metrics() const override { return metrics_; }
    int32_t Advance(uint8_t character) const override { return Glyph(character).advance; }
    const GlyphBits& Glyph(uint8_t character) const override;
    bool Underlined() const override { return underlined_; }
    std::string FamilyName() const override;
    bool IsScalable() const;

    // The advance under FreeType's default hinting, the one smoothed text
    // takes; the sample's lettering is centred by it.
    int32_t SmoothAdvance(uint8_t character) const;

private:
    struct Face;
    FreeTypeFont(std::unique_ptr<Face> face, const FontRequest& request, const FontSynthesis& synthesis);
    uint32_t GlyphIndex(uint8_t character) const;
    GlyphBits Render(uint8_t character) const;

    std::unique_ptr<Face> face_;
    bool underlined_;
    bool embolden_;
    int64_t embolden_strength_ = 0;  // 26.6
    FontMetrics metrics_;
    mutable std::array<std::unique_ptr<GlyphBits>, 256> glyphs_;
};

}  // namespace vardo::platform
