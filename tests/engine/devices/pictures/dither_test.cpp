/*
 * Checks how an opacity becomes a percent, then draw flags and a numbered dither entry, and checks
 * the 0/1 masks behind those entries. Entries 1 to 24 share twelve masks of 25 by 25 cells, the
 * upper half by drawing the clear cells, while entry 25 is a checkerboard with a period of 24. Two
 * helpers reduce a mask to a count or a list of columns, which the tests compare with fixed
 * figures.
 */
#include "engine/devices/pictures/dither.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/devices/pictures/blit.h"

namespace vardo {
namespace {

// Summing the cells counts them only because a set cell holds exactly 1. The side must be the
// mask's own period, 25 or 24.
int SetCells(const uint8_t* mask, int side) {
    int count = 0;
    for (int i = 0; i < side * side; ++i) count += mask[i];
    return count;
}

// The row length is fixed at 25, so this does not suit the checkerboard, whose rows are 24 long.
std::vector<int> SetColumnsOfRow(const uint8_t* mask, int row) {
    std::vector<int> columns;
    for (int c = 0; c < 25; ++c) {
        if (mask[row * 25 + c] != 0) columns.push_back(c);
    }
    return columns;
}

TEST(DitherTest, OpacityPicksTheEntry) {
    struct Case {
        double opacity;
        int16_t percent;
        uint32_t opacity_flags;
        int entry;  // 0: none is used
    };
    // Entries follow percent / 4, rounded half up and held within 1 to 24: 6 gives 1.5 and so 2,
    // 98 gives 24.5 and is held at 24. Exactly 50 is the exception and takes entry 25.
    const Case cases[] = {
        {1.0, 100, 0, 0},
        {0.996, 100, 0, 0},
        {0.004, 0, draw_flags::kZero, 0},
        {0.5, 50, draw_flags::kPartial, 25},
        {0.49, 49, draw_flags::kPartial, 12},
        {0.51, 51, draw_flags::kPartial, 13},
        {0.98, 98, draw_flags::kPartial, 24},
        {0.99, 99, draw_flags::kPartial, 24},
        {1.5, 150, draw_flags::kPartial, 24},
        {0.01, 1, draw_flags::kPartial, 1},
        {0.05, 5, draw_flags::kPartial, 1},
        {0.06, 6, draw_flags::kPartial, 2},
        {-0.2, -19, draw_flags::kPartial, 24},  // below 1 as an unsigned number: above 24
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        EXPECT_EQ(OpacityPercent(c.opacity), c.percent);
        EXPECT_EQ(DrawFlagsFor(BitmapType::kRaw, c.opacity), draw_flags::kClipList | c.opacity_flags);
        if (c.entry != 0) {
            EXPECT_EQ(DitherEntryNumber(c.percent), c.entry);
        }
    }
}

TEST(DitherTest, EveryMaskHasItsCountAndItsFirstRow) {
    // Mask k sets close to 25 * k of its 625 cells: mask 7 has 177 against 175.
    const int counts[12] = {26, 50, 75, 99, 125, 150, 177, 198, 224, 250, 263, 288};
    const std::vector<int> first_rows[12] = {
        {0},
        {0, 12},
        {0, 8, 16},
        {0, 6, 12, 18},
        {0, 5, 10, 15, 20},
        {0, 4, 8, 12, 16, 20},
        {0, 4, 7, 11, 14, 18, 21},
        {0, 3, 6, 8, 11, 14, 17, 19},
        {0, 3, 6, 8, 11, 14, 17, 19, 22},
        {0, 2, 5, 7, 10, 12, 15, 17, 20, 22},
        {0, 2, 4, 8, 10, 12, 14, 16, 18, 20, 22},
        {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22},
    };
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        const uint8_t* mask = DitherMask(k);
        EXPECT_EQ(SetCells(mask, 25), counts[k - 1]);
        EXPECT_EQ(SetColumnsOfRow(mask, 0), first_rows[k - 1]);
        // Spread over rows and columns: every row and column within one of k.
        for (int i = 0; i < 25; ++i) {
            int row = 0, column = 0;
            for (int j = 0; j < 25; ++j) {
                row += mask[i * 25 + j];
                column += mask[j * 25 + i];
            }
            EXPECT_LE(std::abs(row - k), 1) << "row " << i;
            EXPECT_LE(std::abs(column - k), 1) << "column " << i;
        }
    }
}

TEST(DitherTest, TheMasksGivenCellByCell) {
    const int shift_of_10[5] = {0, 1, 2, 4, 3};
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 25; ++c) {
            EXPECT_EQ(DitherMask(5)[r * 25 + c], (c - 3 * r) % 5 == 0 ? 1 : 0) << c << "," << r;
            // A C++ remainder takes the sign of the dividend, so 5 is added before the second one:
            // column 0 with shift 4 gives -4, then 1.
            const int m = ((c - shift_of_10[r % 5]) % 5 + 5) % 5;
            EXPECT_EQ(DitherMask(10)[r * 25 + c], m == 0 || m == 2 ? 1 : 0) << c << "," << r;
        }
        // The 13 even rows of 12 and the 12 odd rows of 11 make the 288 cells counted above.
        EXPECT_EQ(SetColumnsOfRow(DitherMask(12), r).size(), r % 2 == 0 ? 12u : 11u) << r;
    }
    const DitherEntry& checkerboard = GetDitherEntry(25);
    EXPECT_EQ(checkerboard.period, 24);
    EXPECT_EQ(checkerboard.level, 1);
    EXPECT_EQ(SetCells(checkerboard.mask, 24), 288);
    EXPECT_TRUE(checkerboard.Draws(0, 0));
    EXPECT_FALSE(checkerboard.Draws(1, 0));
    EXPECT_TRUE(checkerboard.Draws(25, 1)) << "the pattern repeats every 24 pixels";
}

TEST(DitherTest, UpperEntriesDrawTheClearCellsOfTheLowerMasks) {
    for (int k = 1; k <= 24; ++k) {
        SCOPED_TRACE(k);
        const DitherEntry& entry = GetDitherEntry(k);
        EXPECT_EQ(entry.period, 25);
        // Compares pointers, so an upper entry must share the lower mask itself: entry 13 uses
        // mask 12 and draws 625 - 288 = 337 cells.
        EXPECT_EQ(entry.mask, DitherMask(k <= 12 ? k : 25 - k));
        EXPECT_EQ(entry.level, k <= 12 ? 1 : 0);
        int drawn = 0;
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 25; ++x) drawn += entry.Draws(x, y) ? 1 : 0;
        }
        const int set = SetCells(entry.mask, 25);
        EXPECT_EQ(drawn, k <= 12 ? set : 625 - set);
    }
}

}  // namespace
}  // namespace vardo
