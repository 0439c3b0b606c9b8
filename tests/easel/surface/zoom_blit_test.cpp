// The zoomed blits on small pictures: which colour a shrunk block takes,
// the narrower last blocks, the clip rules at the right and bottom edges
// with their empty cases, destinations left of and above the target, and
// what the keyed forms leave.

#include "easel/surface/zoom_blit.h"

#include <gtest/gtest.h>

#include "tests/easel/picture_files/picture_fixtures.h"

namespace vardo {
namespace {

using test_support::BitmapOf;
using test_support::GridOf;

// Runs a table of small pictures through the plain and the keyed zoom blit and compares the
// complete destination afterwards. The loop at the end turns a case's two grids into bitmaps,
// wraps them as source and target, calls the form the case asks for and reads the destination
// back. The destination starts filled with a value that no source picture uses, so a pixel written
// by mistake shows as plainly as one left out.
constexpr uint8_t R = 1;  // red
constexpr uint8_t B = 2;  // blue
// Both forms take this as an argument. A shrink passes over it when it weighs a block's colours,
// so a plain shrink gives it only for a block that holds nothing else; a plain enlargement copies
// it like another colour.
constexpr uint8_t G = 9;  // the background colour
// Only the keyed form receives it. The plain form treats 5 as an ordinary colour, so three K and
// one R shrink to K there and to R in the keyed form.
constexpr uint8_t K = 5;  // the key of the keyed cases
constexpr uint8_t o = 7;  // what the destination held

struct ZoomCase {
    const char* name;
    PixelGrid source;
    // In source pixels, as left, top, width and height. It may reach outside the picture: Rect(-2,
    // 0, 10, 1) on a picture two wide draws columns 0 and 1, and column 0 still lands on the
    // point, not further right.
    Rect rect;
    PixelGrid destination;
    // In destination pixels, not scaled by the factor. Negative values cut off the left and top of
    // the result: the enlargement at (-1, -1) loses the first row and column of its 4 by 4 result.
    Point point;
    // Positive values enlarge and negative ones shrink by their magnitude: 2 makes a 2 by 2 block
    // of a pixel, -2 makes a pixel of a 2 by 2 block. The table also covers 4 and -4, and 3 as a
    // factor that draws nothing.
    int32_t factor;
    bool keyed;
    PixelGrid expected;
};

PixelGrid Untouched(int32_t width, int32_t height) { return PixelGrid(width, height, o); }

TEST(ZoomBlitTest, EnlargesAndShrinksByTheRules) {
    // A shrink stays off the last column and row of the destination, so the shrink cases about
    // colours use a destination larger than their result both ways. Eight columns shrunk by 2
    // would fill a destination 4 wide, but columns 0 to 2 are drawn. Enlargements do reach the
    // edges. In the shrink by 4, R and the background both hold 6 of the 16 pixels and B holds 4;
    // the background is passed over, so R wins without a tie.
    const ZoomCase cases[] = {
        {"three red and a background give red", PixelGrid::FromRows({{R, R}, {R, G}}), Rect(0, 0, 2, 2),
         Untouched(3, 2), Point(0, 0), -2, false, PixelGrid::FromRows({{R, o, o}, {o, o, o}})},
        {"a tie goes to the colour first in row order", PixelGrid::FromRows({{R, B, B, R}, {B, R, R, B}}),
         Rect(0, 0, 4, 2), Untouched(3, 2), Point(0, 0), -2, false, PixelGrid::FromRows({{R, B, o}, {o, o, o}})},
        {"a block all background gives the background", PixelGrid::FromRows({{G, G}, {G, G}}), Rect(0, 0, 2, 2),
         Untouched(3, 2), Point(0, 0), -2, false, PixelGrid::FromRows({{G, o, o}, {o, o, o}})},
        {"keyed, a block all background leaves the pixel", PixelGrid::FromRows({{G, G}, {G, G}}), Rect(0, 0, 2, 2),
         Untouched(3, 2), Point(0, 0), -2, true, Untouched(3, 2)},
        {"the plain shrink counts the key", PixelGrid::FromRows({{K, K}, {K, R}}), Rect(0, 0, 2, 2), Untouched(3, 2),
         Point(0, 0), -2, false, PixelGrid::FromRows({{K, o, o}, {o, o, o}})},
        {"the keyed shrink does not", PixelGrid::FromRows({{K, K}, {K, R}}), Rect(0, 0, 2, 2), Untouched(3, 2),
         Point(0, 0), -2, true, PixelGrid::FromRows({{R, o, o}, {o, o, o}})},
        {"keyed, a block of key and background leaves the pixel", PixelGrid::FromRows({{K, G}, {G, K}}),
         Rect(0, 0, 2, 2), Untouched(3, 2), Point(0, 0), -2, true, Untouched(3, 2)},
        {"odd sizes give narrower last blocks",
         PixelGrid::FromRows({{R, R, B, B, G}, {R, R, B, B, R}, {B, R, R, R, B}}), Rect(0, 0, 5, 3),
         Untouched(4, 3), Point(0, 0), -2, false, PixelGrid::FromRows({{R, B, R, o}, {B, R, B, o}, {o, o, o, o}})},
        {"a shrink by 4", PixelGrid::FromRows({{B, R, G, B}, {R, R, G, B}, {G, R, G, B}, {G, R, G, R}}),
         Rect(0, 0, 4, 4), Untouched(2, 2), Point(0, 0), -4, false, PixelGrid::FromRows({{R, o}, {o, o}})},
        {"a shrink reaching the right edge stops one column short",
         PixelGrid::FromRows({{R, R, B, B, R, R, B, B}, {R, R, B, B, R, R, B, B}}), Rect(0, 0, 8, 2),
         Untouched(4, 3), Point(0, 0), -2, false,
         PixelGrid::FromRows({{R, B, R, o}, {o, o, o, o}, {o, o, o, o}})},
        {"a shrink at the last column draws nothing", PixelGrid::FromRows({{R, R}, {R, R}}), Rect(0, 0, 2, 2),
         Untouched(4, 3), Point(3, 0), -2, false, Untouched(4, 3)},
        {"a shrink past the right edge draws nothing", PixelGrid::FromRows({{R, R}, {R, R}}), Rect(0, 0, 2, 2),
         Untouched(4, 3), Point(6, 0), -2, false, Untouched(4, 3)},
        {"a shrink reaching the bottom stops one row short",
         PixelGrid::FromRows({{R, R}, {R, R}, {B, B}, {B, B}, {R, R}, {R, R}}), Rect(0, 0, 2, 6), Untouched(2, 3),
         Point(0, 0), -2, false, PixelGrid::FromRows({{R, o}, {B, o}, {o, o}})},
        {"a shrink at the last row draws nothing", PixelGrid::FromRows({{R, R}, {R, R}}), Rect(0, 0, 2, 2),
         Untouched(4, 3), Point(0, 2), -2, false, Untouched(4, 3)},
        {"a shrink left of and above the destination",
         PixelGrid::FromRows({{R, R, B, B}, {R, R, B, B}, {B, B, R, R}, {B, B, R, R}}), Rect(0, 0, 4, 4),
         Untouched(3, 3), Point(-1, -1), -2, false, PixelGrid::FromRows({{R, o, o}, {o, o, o}, {o, o, o}})},
        {"an enlargement by 2", PixelGrid::FromRows({{R, B}}), Rect(0, 0, 2, 1), Untouched(5, 3), Point(1, 0), 2,
         false, PixelGrid::FromRows({{o, R, R, B, B}, {o, R, R, B, B}, {o, o, o, o, o}})},
        {"an enlargement by 4", PixelGrid::FromRows({{R}}), Rect(0, 0, 1, 1), Untouched(6, 5), Point(1, 1), 4, false,
         PixelGrid::FromRows({{o, o, o, o, o, o},
                              {o, R, R, R, R, o},
                              {o, R, R, R, R, o},
                              {o, R, R, R, R, o},
                              {o, R, R, R, R, o}})},
        {"an enlargement cut at the right edge", PixelGrid::FromRows({{R, B, G}}), Rect(0, 0, 3, 1), Untouched(5, 2),
         Point(2, 0), 2, false, PixelGrid::FromRows({{o, o, R, R, B}, {o, o, R, R, B}})},
        {"an enlargement at the right edge draws nothing", PixelGrid::FromRows({{R}}), Rect(0, 0, 1, 1),
         Untouched(5, 2), Point(5, 0), 2, false, Untouched(5, 2)},
        {"an enlargement past the right edge draws nothing", PixelGrid::FromRows({{R}}), Rect(0, 0, 1, 1),
         Untouched(5, 2), Point(7, 0), 2, false, Untouched(5, 2)},
        {"an enlargement cut at the bottom", PixelGrid::FromRows({{R}, {B}, {G}}), Rect(0, 0, 1, 3), Untouched(2, 5),
         Point(0, 1), 2, false, PixelGrid::FromRows({{o, o}, {R, R}, {R, R}, {B, B}, {B, B}})},
        {"an enlargement at the bottom draws nothing", PixelGrid::FromRows({{R}}), Rect(0, 0, 1, 1), Untouched(5, 2),
         Point(0, 2), 2, false, Untouched(5, 2)},
        {"an enlargement left of and above the destination", PixelGrid::FromRows({{R, B}, {G, R}}), Rect(0, 0, 2, 2),
         Untouched(3, 3), Point(-1, -1), 2, false, PixelGrid::FromRows({{R, B, B}, {G, R, R}, {G, R, R}})},
        {"the keyed enlargement leaves the key's blocks", PixelGrid::FromRows({{K, R}}), Rect(0, 0, 2, 1),
         Untouched(4, 2), Point(0, 0), 2, true, PixelGrid::FromRows({{o, o, R, R}, {o, o, R, R}})},
        {"the source rectangle is clipped to the source", PixelGrid::FromRows({{R, B}}), Rect(-2, 0, 10, 1),
         Untouched(5, 2), Point(0, 0), 2, false, PixelGrid::FromRows({{R, R, B, B, o}, {R, R, B, B, o}})},
        {"a part of the source", PixelGrid::FromRows({{R, B, G}, {B, B, R}}), Rect(1, 1, 2, 1), Untouched(4, 1),
         Point(0, 0), 2, false, PixelGrid::FromRows({{B, B, R, R}})},
        {"another factor draws nothing", PixelGrid::FromRows({{R, B}}), Rect(0, 0, 2, 1), Untouched(5, 2),
         Point(0, 0), 3, false, Untouched(5, 2)},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both bitmaps are made anew for a case, so nothing drawn by one case is left for the
        // next.
        const auto source = BitmapOf(c.source, RowStride(c.source.width));
        const auto destination = BitmapOf(c.destination, RowStride(c.destination.width));
        const PictureSource from = PictureSource::Of(*source);
        const PixelTarget to = PixelTarget::Of(*destination);
        c.keyed ? ZoomBlitKeyed(from, to, c.rect, c.point, c.factor, G, K)
                : ZoomBlit(from, to, c.rect, c.point, c.factor, G);
        // The whole grid is compared, so the pixels around the drawn part must still hold 7.
        EXPECT_EQ(GridOf(*destination), c.expected);
    }
}

}  // namespace
}  // namespace vardo
