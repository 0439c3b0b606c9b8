/*
 * Draws the launcher's pictures at run time. Both dialog pictures start from the same DrawScene
 * output, held as palette indices; one then gets the title's letters and the other is turned to
 * greys, and ToTrueColour makes them ready to show. Because the scene is the same, the two line up
 * row by row when the dialog shows part of each. The index constants tie the drawing to
 * TitlePalette, so a change to a range has to suit both. The window icon uses no palette and is
 * painted directly in true colour.
 */
#include "setup/autorun/autorun_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/dialogs/picture_text.h"
#include "platform/fonts/wrapped_text.h"

namespace vardo::setup {
namespace {

using platform::Rgb;

// The palette's parts.
constexpr uint8_t kWhite = 1;
constexpr uint8_t kLineYellow = 2;
constexpr uint8_t kLetterShadow = 3;
constexpr uint8_t kLetter = 4;
constexpr uint8_t kSun = 5;
// The ranges must stay apart and end by 255: sky 16 to 79, grass 80 to 111, road 112 to 143, hills
// 144 to 159, greys 192 to 255. Widening one means moving those after it.
constexpr uint8_t kSkyFirst = 16;  // 64 shades, from the top down to the horizon
constexpr int kSkyShades = 64;
constexpr uint8_t kGrassFirst = 80;  // 32 shades, from the horizon down
constexpr int kGrassShades = 32;
constexpr uint8_t kRoadFirst = 112;  // 32 shades, from the horizon down
constexpr int kRoadShades = 32;
constexpr uint8_t kHillFirst = 144;  // 16 shades, from the crest down
constexpr int kHillShades = 16;
constexpr uint8_t kGreyFirst = 192;  // 64 greys, black to white
constexpr int kGreys = 64;

// The first row of ground: rows 0 to 149 are sky and hills, rows 150 to 359 grass and road.
constexpr int32_t kHorizon = 150;

// Mixes each channel on its own. Step 0 gives `from` and step `steps - 1` gives exactly `to`; a
// ramp of one step divides by 1 instead of 0. Red from 32 to 176 at step 21 of 64 is 32 + 144 * 21
// / 63 = 80.
uint32_t Blend(uint32_t from, uint32_t to, int step, int steps) {
    const auto mix = [&](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(a + (static_cast<int>(b) - a) * step / std::max(steps - 1, 1));
    };
    return Rgb(mix(platform::RedOf(from), platform::RedOf(to)), mix(platform::GreenOf(from), platform::GreenOf(to)),
               mix(platform::BlueOf(from), platform::BlueOf(to)));
}

// Spreads `span` rows over the shades and clamps, so a position outside the span cannot reach into
// a neighbouring range. Sky row 75 of 150 gives 75 * 64 / 150 = 32, index 48.
uint8_t Shade(uint8_t first, int shades, int32_t position, int32_t span) {
    return static_cast<uint8_t>(first + std::clamp(position * shades / std::max(span, 1), 0, shades - 1));
}

// The road scene in the palette's colours.
std::vector<uint8_t> DrawScene() {
    const int32_t W = kTitlePictureWidth;
    const int32_t H = kTitlePictureHeight;
    std::vector<uint8_t> pixels(static_cast<size_t>(W) * H);
    const auto at = [&](int32_t x, int32_t y) -> uint8_t& { return pixels[static_cast<size_t>(y) * W + x]; };
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            if (y < kHorizon) {
                at(x, y) = Shade(kSkyFirst, kSkyShades, y, kHorizon);
                const int32_t dx = x - 250;
                const int32_t dy = y - 70;
                // A disc of radius 22 about (250, 70). Its lowest row, 92, stays clear of the
                // highest hill crest, row 118.
                if (dx * dx + dy * dy <= 22 * 22) at(x, y) = kSun;
                // Rolling hills along the horizon.
                const int32_t crest = 128 + static_cast<int32_t>(std::lround(10.0 * std::sin(x / 28.0)));
                // The crest runs between rows 118 and 138, so the span is at least 12 rows and the
                // hills meet the horizon in every column.
                if (y >= crest) at(x, y) = Shade(kHillFirst, kHillShades, y - crest, kHorizon - crest);
                continue;
            }
            const int32_t depth = y - kHorizon;
            at(x, y) = Shade(kGrassFirst, kGrassShades, depth, H - kHorizon);
            // Grows from 4 at the horizon to 150 in the last row, where depth is 209: 4 + 209 *
            // 146 / 209. The road is then 299 pixels wide.
            const int32_t half_width = 4 + depth * 146 / (H - kHorizon - 1);
            const int32_t off_centre = std::abs(x - W / 2);
            if (off_centre >= half_width) continue;
            at(x, y) = Shade(kRoadFirst, kRoadShades, depth, H - kHorizon);
            // Edge lines are 1 + depth / 50 pixels wide, so 1 far away and 5 at the bottom. They
            // start once the road is wide enough not to be filled by them.
            if (half_width > 8 && off_centre >= half_width - 1 - depth / 50) at(x, y) = kWhite;
            // Dashes down the middle that grow toward the viewer.
            const bool dash = (2400 / (depth + 12)) % 2 == 0;
            // The quotient falls more slowly as depth grows, so each even value lasts for more
            // rows nearer the viewer: 12 holds for depths 173 to 188. The width grows from 1 pixel
            // to 7.
            if (dash && off_centre <= depth / 60) at(x, y) = kLineYellow;
        }
    }
    return pixels;
}

// The grey of the palette nearest to a colour's brightness.
uint8_t GreyOf(uint32_t colour) {
    // The weights add up to 100, so brightness stays within 0 to 255 and the index within the 64
    // greys; white gives 63, index 255.
    const int brightness = (platform::RedOf(colour) * 30 + platform::GreenOf(colour) * 59 + platform::BlueOf(colour) * 11) / 100;
    return static_cast<uint8_t>(kGreyFirst + brightness * kGreys / 256);
}

// One line of the title's name, enlarged, with its shadow, centred across.
void LetterLine(std::vector<uint8_t>& pixels, const platform::Font& font, std::string_view line, int32_t top,
                int32_t scale) {
    const int32_t width = platform::MeasureLine(font, line);
    const int32_t height = font.Metrics().CellHeight();
    if (width <= 0 || height <= 0) return;
    // The line is first drawn small, in white on black, as a mask. Later any pixel that is not 0
    // counts as part of a letter, however faint.
    platform::TrueColourPicture small(width, height, 0);
    platform::DrawTextInBox(small, font, line, small.Bounds(), Rgb(0xFF, 0xFF, 0xFF), platform::TextLayout::kLine);
    const int32_t left = (kTitlePictureWidth - width * scale) / 2;
    // Drops what falls outside the picture: a line wider than the picture makes `left` negative.
    const auto plot = [&](int32_t x, int32_t y, uint8_t index) {
        if (x >= 0 && y >= 0 && x < kTitlePictureWidth && y < kTitlePictureHeight) {
            pixels[static_cast<size_t>(y) * kTitlePictureWidth + x] = index;
        }
    };
    // The whole shadow is drawn before the letters, 2 pixels right and down, so it cannot cover a
    // neighbouring letter.
    for (const auto& [offset, index] : {std::pair{2, kLetterShadow}, std::pair{0, kLetter}}) {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                if (small.At(x, y) == 0) continue;
                for (int32_t sy = 0; sy < scale; ++sy) {
                    for (int32_t sx = 0; sx < scale; ++sx) {
                        plot(left + x * scale + sx + offset, top + y * scale + sy + offset, index);
                    }
                }
            }
        }
    }
}

}  // namespace

// Built at the first call and kept until the program ends, so the pointers that PalettePicture
// holds to it stay valid.
const std::array<uint32_t, 256>& TitlePalette() {
    static const std::array<uint32_t, 256> palette = [] {
        std::array<uint32_t, 256> colours{};
        colours[kWhite] = Rgb(0xFF, 0xFF, 0xFF);
        colours[kLineYellow] = Rgb(0xFF, 0xD8, 0x20);
        colours[kLetterShadow] = Rgb(0x40, 0x08, 0x08);
        colours[kLetter] = Rgb(0xF0, 0x30, 0x20);
        colours[kSun] = Rgb(0xFF, 0xF0, 0x80);
        for (int i = 0; i < kSkyShades; ++i) colours[kSkyFirst + i] = Blend(Rgb(0x20, 0x40, 0xB0), Rgb(0xB0, 0xD8, 0xFF), i, kSkyShades);
        for (int i = 0; i < kGrassShades; ++i) colours[kGrassFirst + i] = Blend(Rgb(0x30, 0x80, 0x30), Rgb(0x50, 0xC0, 0x40), i, kGrassShades);
        for (int i = 0; i < kRoadShades; ++i) colours[kRoadFirst + i] = Blend(Rgb(0x70, 0x70, 0x78), Rgb(0x40, 0x40, 0x48), i, kRoadShades);
        for (int i = 0; i < kHillShades; ++i) colours[kHillFirst + i] = Blend(Rgb(0x28, 0x60, 0x38), Rgb(0x20, 0x50, 0x30), i, kHillShades);
        for (int i = 0; i < kGreys; ++i) {
            const auto level = static_cast<uint8_t>(i * 255 / (kGreys - 1));
            colours[kGreyFirst + i] = Rgb(level, level, level);
        }
        return colours;
    }();
    return palette;
}

platform::TrueColourPicture PalettePicture::ToTrueColour() const {
    platform::TrueColourPicture picture(width, height);
    // Without a palette, or with a count of indices that does not fit the size, the picture is
    // returned with no pixel set. This also keeps the indexing below within bounds.
    if (palette == nullptr || indices.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return picture;
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) picture.Set(x, y, (*palette)[indices[static_cast<size_t>(y) * width + x]]);
    }
    return picture;
}

PalettePicture DrawTitlePicture(std::string_view title_name, const platform::Font* font) {
    PalettePicture picture{kTitlePictureWidth, kTitlePictureHeight, DrawScene(), &TitlePalette()};
    if (font == nullptr) return picture;
    // The name in two lines when it has a blank: "Vardo" over "Speedline".
    std::vector<std::string_view> lines;
    // Splits at the first blank only; further blanks stay in the second line.
    const size_t blank = title_name.find(' ');
    if (blank == std::string_view::npos) {
        lines.push_back(title_name);
    } else {
        lines.push_back(title_name.substr(0, blank));
        lines.push_back(title_name.substr(blank + 1));
    }
    // Starts at 1 so that an empty name does not divide by zero below.
    int32_t widest = 1;
    for (const std::string_view line : lines) widest = std::max(widest, platform::MeasureLine(*font, line));
    const int32_t scale = std::clamp((kTitlePictureWidth - 24) / widest, 1, 3);
    const int32_t line_height = font->Metrics().CellHeight() * scale + 4;
    int32_t top = 20;
    for (const std::string_view line : lines) {
        LetterLine(picture.indices, *font, line, top, scale);
        top += line_height;
    }
    return picture;
}

PalettePicture DrawEmptyPicture() {
    PalettePicture picture{kTitlePictureWidth, kTitlePictureHeight, DrawScene(), &TitlePalette()};
    // Each index is looked up in the palette and replaced by a grey's index, so the picture keeps
    // using the same palette.
    for (uint8_t& index : picture.indices) index = GreyOf(TitlePalette()[index]);
    return picture;
}

platform::TrueColourPicture DrawWindowIcon() {
    constexpr int32_t S = kWindowIconSize;
    platform::TrueColourPicture icon(S, S);
    for (int32_t y = 0; y < S; ++y) {
        for (int32_t x = 0; x < S; ++x) {
            uint32_t colour = y < 20 ? Blend(Rgb(0x20, 0x40, 0xB0), Rgb(0xB0, 0xD8, 0xFF), y, 20) : Rgb(0x40, 0xA0, 0x38);
            const int32_t depth = y - 20;
            // Later colours win over earlier ones. The road widens by 2 pixels a row and fills the
            // icon's width from row 44 on.
            if (depth >= 0 && std::abs(2 * x - S) < 2 + depth * 2) colour = Rgb(0x50, 0x50, 0x58);
            if (depth >= 0 && std::abs(2 * x - S) < 2 && (depth / 4) % 2 == 0) colour = Rgb(0xFF, 0xD8, 0x20);
            icon.Set(x, y, colour);
        }
    }
    // A car on the road, and the chequered flag above it.
    icon.Fill({16, 32, 16, 9}, Rgb(0xF0, 0x30, 0x20));
    // Overlaps the top row of the body, so no gap shows between the two.
    icon.Fill({19, 28, 10, 5}, Rgb(0xC0, 0x20, 0x18));
    icon.Fill({15, 40, 5, 4}, Rgb(0x10, 0x10, 0x10));
    icon.Fill({28, 40, 5, 4}, Rgb(0x10, 0x10, 0x10));
    icon.Fill({33, 3, 2, 17}, Rgb(0x30, 0x30, 0x30));
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 4; ++column) {
            const bool dark = (row + column) % 2 == 0;
            // The squares start right beside the pole and end at column 46, inside the 48 of the
            // icon.
            icon.Fill({35 + column * 3, 3 + row * 3, 3, 3}, dark ? Rgb(0x10, 0x10, 0x10) : Rgb(0xFF, 0xFF, 0xFF));
        }
    }
    return icon;
}

}  // namespace vardo::setup
