/*
 * Draws small raw and keyed pictures onto a canvas filled with kUntouched and compares single
 * pixels or whole rows with values worked out by hand. A pixel that still holds the fill is one
 * the draw left alone. DrawWhole passes one clip as large as the canvas, so position, coding,
 * remap table and opacity alone decide the result.
 */
#include "engine/devices/pictures/blit.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/devices/pictures/reference_blit.h"

namespace vardo {
namespace {

using reference::Canvas;
using reference::Picture;

constexpr uint8_t kUntouched = 0xEE;

void DrawWhole(Canvas& canvas, Point at, const Picture& picture, double opacity) {
    const Rect all(0, 0, canvas.width, canvas.height);
    DrawPicture(at, picture.Source(), opacity, canvas.Target(), std::span<const Rect>(&all, 1));
}

TEST(DrawBitmapTest, TheCodingPicksTheSelectorBits) {
    const std::pair<int32_t, uint32_t> cases[] = {{0, 0},    {1, 1},    {5, 64}, {6, 128}, {7, 8},
                                                  {8, 1024}, {9, 1025}, {2, 0},  {4, 0},   {-1, 0}};
    // Code 9 carries the bits of codes 8 and 1 together: 1024 + 1 = 1025.
    for (const auto& [code, bits] : cases) EXPECT_EQ(CodingFlags(static_cast<BitmapType>(code)), bits) << code;
}

TEST(DrawBitmapTest, RawAndKeyedPicturesAtAPartialOpacityNeverDrawColourZero) {
    // Colour 0 in the even columns, 9 in the odd ones; half opacity draws the
    // checkerboard cells (c + r even) of the destination.
    std::vector<uint8_t> rows;
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 6; ++x) rows.push_back(x % 2 == 0 ? 0 : 9);
    }
    for (const BitmapType type : {BitmapType::kRaw, BitmapType::kKeyed}) {
        SCOPED_TRACE(static_cast<int>(type));
        const Picture picture{BitmapInfo{6, 4, type, 6, nullptr}, rows};
        Canvas canvas(7, 4, kUntouched);
        DrawWhole(canvas, Point(1, 0), picture, 0.5);
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 7; ++x) {
                // The picture starts at column 1, so canvas column 2 shows source column 1, a 9.
                // It is drawn at (2,0), where 2 + 0 is even, and skipped at (2,1).
                const bool source_is_nine = x >= 1 && (x - 1) % 2 == 1;
                const bool cell_drawn = (x + y) % 2 == 0;
                EXPECT_EQ(canvas.At(x, y), source_is_nine && cell_drawn ? 9 : kUntouched) << x << "," << y;
            }
        }
        // Opaque, the raw picture draws its 0 pixels and the keyed one does not.
        Canvas opaque(6, 4, kUntouched);
        DrawWhole(opaque, Point(0, 0), picture, 1.0);
        EXPECT_EQ(opaque.At(0, 0), type == BitmapType::kRaw ? 0 : kUntouched);
        EXPECT_EQ(opaque.At(1, 0), 9);
    }
}

TEST(DrawBitmapTest, ARemapTableRecoloursAndAKeyedPictureSkipsWhatBecomesZero) {
    uint16_t remap[256];
    // The high byte 0xAB must not reach the canvas: colour 3 maps to 0xAB04 and shows as 4.
    for (int i = 0; i < 256; ++i) remap[i] = static_cast<uint16_t>(0xAB00 | ((i + 1) & 0xFF));
    remap[2] = 0x0100;  // colour 2 becomes 0
    const std::vector<uint8_t> rows = {0, 1, 2, 3};
    struct Case {
        BitmapType type;
        std::vector<uint8_t> drawn;
    };
    // Keyed skips a source 0 even though the table maps it to 1, and also colour 2, whose mapped
    // low byte is 0.
    const Case cases[] = {
        {BitmapType::kRaw, {1, 2, 0, 4}},
        {BitmapType::kKeyed, {kUntouched, 2, kUntouched, 4}},
        {static_cast<BitmapType>(4), {1, 2, 0, 4}},  // drawn as raw
    };
    for (const Case& c : cases) {
        const Picture picture{BitmapInfo{4, 1, c.type, 4, remap}, rows};
        Canvas canvas(4, 1, kUntouched);
        DrawWhole(canvas, Point(0, 0), picture, 1.0);
        EXPECT_EQ(canvas.pixels, c.drawn) << static_cast<int>(c.type);
    }
}

TEST(DrawBitmapTest, ZeroOpacityDrawsNothing) {
    const Picture picture{BitmapInfo{2, 1, BitmapType::kRaw, 2, nullptr}, {5, 5}};
    Canvas canvas(2, 1, kUntouched);
    // Just above zero, yet too little to draw a single pixel.
    DrawWhole(canvas, Point(0, 0), picture, 0.004);
    EXPECT_EQ(canvas, Canvas(2, 1, kUntouched));
}

}  // namespace
}  // namespace vardo
