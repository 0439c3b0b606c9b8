// The sample's lettering, rendered from the installed font: one colour, on
// the centre asked for, wider for a longer text, and the same every time.
#include "sample/lettering.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vardo::sample {
namespace {

// Short texts drawn into blank grids are judged by which pixels carry ink. Inked shrinks a grid to
// the bounds of its non-zero pixels; Box starts inside out, so the first inked pixel sets all four
// sides and a blank grid keeps right at -1, which is checked before the bounds are used.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Box Inked(const PixelGrid& grid) {
    Box box;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            if (grid.At(x, y) == 0) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

TEST(LetteringTest, TextIsDrawnInOneColourCentredOnItsPoint) {
    PixelGrid go(200, 100);
    DrawLettering(go, "Go", 48, Point(100, 50), 9);
    for (const uint8_t pixel : go.pixels) EXPECT_TRUE(pixel == 0 || pixel == 9);
    const Box box = Inked(go);
    ASSERT_GE(box.right, 0) << "nothing was drawn";
    EXPECT_NEAR((box.left + box.right) / 2, 100, 4);
    EXPECT_NEAR((box.top + box.bottom) / 2, 50, 10);
    EXPECT_GT(box.bottom - box.top, 24) << "letters of about the size asked for";

    PixelGrid longer(200, 100);
    DrawLettering(longer, "Go Go", 48, Point(100, 50), 9);
    // "Go Go" holds the first text twice with a space between, so its ink must span more than two
    // widths.
    EXPECT_GT(Inked(longer).right - Inked(longer).left, 2 * (box.right - box.left));

    PixelGrid again(200, 100);
    DrawLettering(again, "Go", 48, Point(100, 50), 9);
    EXPECT_EQ(again, go);
}

TEST(LetteringTest, WhatFallsOutsideTheGridIsLeftOut) {
    PixelGrid corner(20, 20);
    DrawLettering(corner, "Speedline", 40, Point(0, 0), 3);
    // Centred on the grid's corner, the text runs off the left and top, yet the part inside must
    // still be drawn.
    EXPECT_NE(std::count(corner.pixels.begin(), corner.pixels.end(), 3), 0);
}

}  // namespace
}  // namespace vardo::sample
