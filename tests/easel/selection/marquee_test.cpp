// The marquee in the target: its edges in the foreground colour, column 0
// never drawn, the zoomed view, erased by a render and drawn again when the
// view changes; and no write of the tool outside a bitmap, whatever lies
// outside the image.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/easel/selection/selection_fixture.h"

namespace vardo {
namespace {

using test_support::kBackground;
using test_support::kForeground;
using test_support::PixelAt;

class MarqueeTest : public test_support::SelectionFixture {};

// The pixels of a rectangle's edges, both ends of each included, that lie
// in a 64 x 48 target off column 0, row by row.
std::vector<Point> EdgesOf(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    std::vector<Point> points;
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 1; x < 64; ++x) {
            const bool on_row = (y == top || y == bottom) && x >= left && x <= right;
            const bool on_column = (x == left || x == right) && y >= top && y <= bottom;
            if (on_row || on_column) points.push_back(Point(x, y));
        }
    }
    return points;
}

TEST_F(MarqueeTest, EdgesInTheForegroundColourColumnZeroNeverRowZeroAlways) {
    Marquee(Point(8, 8), Point(20, 18));
    EXPECT_EQ(Marked(), EdgesOf(8, 8, 20, 18));
    EXPECT_EQ(test_support::DataOf(overlay), std::vector<uint8_t>(overlay.CodedSize(), 0)) << "never in an image";

    Marquee(Point(0, 0), Point(10, 6));
    const std::vector<Point> marked = Marked();
    EXPECT_EQ(marked, EdgesOf(0, 0, 10, 6));
    EXPECT_EQ(marked.front(), Point(1, 0));
}

TEST_F(MarqueeTest, ZoomedItFollowsTheViewAndARenderErasesIt) {
    Marquee(Point(8, 8), Point(20, 18));
    // At zoom 2 about the top left: image (8, 8, 12, 10) is target (16, 16, 24, 20).
    ASSERT_EQ(document.ZoomIn(Point(0, 0), target), 2);
    EXPECT_EQ(Marked(), EdgesOf(16, 16, 40, 36));

    document.Refresh(target);
    EXPECT_TRUE(Marked().empty());
    selection.ViewChanged(document, target);
    EXPECT_EQ(Marked(), EdgesOf(16, 16, 40, 36));

    document.ZoomReset(target);
    EXPECT_EQ(Marked(), EdgesOf(8, 8, 20, 18));
}

TEST_F(MarqueeTest, NothingIsWrittenOutsideABitmap) {
    PaintPatch();
    // Enlarged past the left edge: (-2, 1, 32, 24). Its left edge is not in
    // the target, and nothing of it wraps onto the row above.
    Marquee(Point(10, 10), Point(18, 16));
    selection.Scale(Context(), 4);
    EXPECT_EQ(Marked(), EdgesOf(-2, 1, 30, 25));
    // Flipped, the selection is cut to the target first.
    EXPECT_EQ(selection.Flip(Context()), Rect(0, 1, 30, 24));

    // Lifted and dragged past the bottom right: the pixels are cut to the
    // image, the marquee to the target.
    selection = SelectionTool();
    FillImage(overlay, 0);
    FillImageRect(working, Rect(40, 30, 16, 10), 77);
    document.Refresh(target);
    Marquee(Point(40, 30), Point(56, 40));
    Down(Point(41, 31));
    Move(Point(63, 47));
    EXPECT_EQ(Up(Point(63, 47)), Rect(40, 30, 39, 27));
    EXPECT_EQ(selection.Selection(), Rect(62, 46, 16, 10));
    EXPECT_EQ(Marked(), EdgesOf(62, 46, 78, 56));
    EXPECT_EQ(PixelAt(overlay, 63, 47), 77);
    for (int32_t y = 0; y < 48; ++y) EXPECT_EQ(PixelAt(overlay, 0, y), 0) << "row " << y;
    // Shrunk there: the background fills only what lies in the image.
    selection.Scale(Context(), -2);
    EXPECT_EQ(PixelAt(overlay, 63, 47), kBackground);
    for (int32_t y = 0; y < 48; ++y) EXPECT_EQ(PixelAt(overlay, 0, y), 0) << "row " << y;

    // A copy taller than the clipboard is cut to its rows: the bytes after
    // them stay as they were.
    selection = SelectionTool();
    Marquee(Point(4, 4), Point(24, 30));
    constexpr int32_t kRows = 2;
    constexpr size_t kGuard = 64;
    auto buffer = std::make_unique<PixelBuffer>(size_t{32} * kRows + kGuard, 0xAB);
    MemoryBitmap clipboard(BitmapInfo{30, kRows, BitmapType::kRaw, 32, nullptr}, std::move(buffer));
    selection.Copy(Context(), clipboard);
    const uint8_t* guard = clipboard.Data() + 32 * kRows;
    EXPECT_EQ(std::vector<uint8_t>(guard, guard + kGuard), std::vector<uint8_t>(kGuard, 0xAB));
    EXPECT_EQ(PixelAt(clipboard, 0, 1), PixelAt(working, 4, 5));
}

}  // namespace
}  // namespace vardo
