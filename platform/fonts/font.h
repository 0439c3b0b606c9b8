#pragma once
// The host's fonts, as the easel's text, its printed banners and the
// launcher's dialogs draw with them: a font asked for by face name, a
// character height in pixels, a weight and the italic and underline flags;
// its metrics and the advance of each character; each character's glyph in
// one bit a pixel. Text is Windows-1252 bytes, one character a byte.
//
// Laying text out and drawing it (wrapped_text.h) work over any Font, so the
// tests run on a face of block glyphs whose metrics do not depend on the
// machine's fonts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vardo::platform {

inline constexpr int32_t kNormalWeight = 400;
inline constexpr int32_t kBoldWeight = 700;

// Sizes beyond this are opened at this size: a glyph's picture grows with the
// square of the size.
inline constexpr int32_t kLargestPixelSize = 1000;

struct FontRequest {
    // Windows-1252; a name with no font of its own gets the nearest one.
    std::string face_name;
    // The height of a character (the em), in pixels; below 1 counts as 1.
    int32_t pixel_size = 0;
    int32_t weight = kNormalWeight;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontRequest&) const = default;
};

struct FontMetrics {
    int32_t ascent = 0;   // rows above the baseline
    int32_t descent = 0;  // rows below it
    int32_t widest_character = 0;
    // The underline's first row, counted from the baseline's row (the first
    // below a glyph that stands on it), and its thickness.
    int32_t underline_offset = 0;
    int32_t underline_thickness = 1;

    // The height of a line of text.
    int32_t CellHeight() const { return ascent + descent; }
};

// One character in one bit a pixel, placed from the pen on the baseline.
struct GlyphBits {
    int32_t left = 0;  // columns from the pen to the picture's first column
    int32_t top = 0;   // rows from the picture's first row down to the baseline
    int32_t width = 0;
    int32_t height = 0;
    int32_t advance = 0;  // where the pen goes next
    std::vector<uint8_t> bits;  // width × height, one byte a pixel, 1 where set

    bool IsSet(int32_t x, int32_t y) const { return bits[static_cast<size_t>(y) * width + x] != 0; }
};

class Font {
public:
    virtual ~Font() = default;

    virtual const FontMetrics& Metrics() const = 0;
    // The pen's step over the character, as drawing takes it.
    virtual int32_t Advance(uint8_t character) const = 0;
    virtual const GlyphBits& Glyph(uint8_t character) const = 0;
    virtual bool Underlined() const = 0;
    // The family the font came from (UTF-8), to tell what a name found.
    virtual std::string FamilyName() const = 0;
};

struct FontFace {
    std::string family;  // Windows-1252
    int32_t weight = kNormalWeight;  // a face of many weights gives its lightest
};

class FontSystem {
public:
    virtual ~FontSystem() = default;

    // The font nearest the request; none only when the machine has no font
    // at all. A font answered once may be answered again for the same
    // request.
    virtual std::shared_ptr<const Font> Open(const FontRequest& request) = 0;
    // Every face a request can reach, in no particular order.
    virtual std::vector<FontFace> Faces() = 0;
};

// The families of the faces that are lighter than bold, each once, in
// alphabetical order: a family whose every face is bold is left out.
std::vector<std::string> FamiliesLighterThanBold(FontSystem& fonts);

// The fonts the process draws with: the host's, through fontconfig and
// FreeType, unless others were installed.
FontSystem& SystemFonts();

// Installs fonts in place of the host's (nullptr puts those back). The caller
// keeps them alive while installed.
void InstallFonts(FontSystem* fonts);

class ScopedFonts {
public:
    explicit ScopedFonts(FontSystem& fonts) { InstallFonts(&fonts); }
    ~ScopedFonts() { InstallFonts(nullptr); }
    ScopedFonts(const ScopedFonts&) = delete;
    ScopedFonts& operator=(const ScopedFonts&) = delete;
};

}  // namespace vardo::platform
