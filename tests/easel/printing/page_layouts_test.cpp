// The layouts of every easel code on the recording printer's print
// surface: the examples worked out by hand (posters, the sticker sheet, the
// card, the second page, the ruling, the banner's count), the margins and
// orientation of every layout, the page counts of every code, the pages a
// layout does not have, the faces a drawing does not have, and a golden
// page of every layout.
#include "easel/printing/page_layouts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "easel/printing/drawing_print.h"
#include "tests/easel/printing/print_fixture.h"
#include "tests/support/block_fonts.h"
#include "tests/support/geometry_printers.h"
#include "tests/support/golden_frames.h"

namespace vardo {
namespace {

using test_support::FaceColour;
using test_support::kFaceMark;
using test_support::kMarkSide;
using test_support::kNewPageWhite;
using test_support::kPageBackground;
using test_support::kPageForeground;
using test_support::PatternAt;
using test_support::PatternFace;
using MarginList = std::array<double, 4>;  // left, top, right, bottom

// Adds two kinds of drawing to the shared print fixture: a patterned face that gives away where a
// tile was cut, and a drawing with a second page. The tests compose a page with ComposePrintPage
// and read it back from the fixture's surface. That surface is shared by all compositions of a
// test, so page size and margins must be checked before the next one.
class PageLayoutsTest : public test_support::PrintFixture {
protected:
    // With 9.99 on all four sides beforehand, a margin that compares equal to a layout's value
    // must have been set by that layout.
    PageLayoutsTest() { UnsetMargins(); }

    // A poster's face of the size, every pixel telling where it is.
    std::unique_ptr<EaselDocument> Poster(int32_t easel_code, Size size) {
        DrawingContents contents;
        contents.easel_class = EaselClassOf(easel_code);
        contents.easel_code = easel_code;
        contents.faces.push_back(PatternFace(size));
        return FromContents(std::move(contents));
    }
    // Whether the page shows the pattern face of the size from its point
    // `from`, and the new page's white beyond the face.
    bool ShowsPatternFrom(Point from, Size face) {
        // Scans the page rather than the face, so columns and rows past the face's edge are
        // checked too. Pattern values run from 1 to 250 and a new page is 255, so white cannot
        // pass for part of the face. One column to the right adds 7 modulo 250 and one row down
        // adds 13, so a tile cut one pixel off fails. The page's size is not judged here; callers
        // compare it first.
        for (int32_t y = 0; y < PageSize().height; ++y) {
            for (int32_t x = 0; x < PageSize().width; ++x) {
                const bool on_face = from.x + x < face.width && from.y + y < face.height;
                if (PageAt(x, y) != (on_face ? PatternAt(from.x + x, from.y + y) : kNewPageWhite)) return false;
            }
        }
        return true;
    }
    // A drawing with a second page of the size, in its own colour.
    std::unique_ptr<EaselDocument> WithSecondPage(int32_t easel_code, Size face, Size second) {
        DrawingContents contents;
        contents.easel_class = EaselClassOf(easel_code);
        contents.easel_code = easel_code;
        // Face 0 is colour 20 and the second page 77, so the colour alone tells which picture a
        // page was made from.
        contents.faces.push_back(test_support::MarkedFace(face, FaceColour(0)));
        contents.second_page = test_support::MarkedFace(second, 77);
        return FromContents(std::move(contents));
    }
};

// ---- The examples ----

TEST_F(PageLayoutsTest, APosterOfCode17PrintsFourTilesThatShareAColumnAndARow) {
    const auto poster = Poster(17, Size(600, 400));
    ASSERT_EQ(NumPrintedPages(*poster), 4);
    // Tiles are 600 / 2 by 400 / 2, but the second column starts at 299, not 300. Page 0 covers
    // face columns 0 to 299 and page 1 covers 299 to 598, so column 299 is printed on both; row
    // 199 is shared in the same way.
    const Point from[] = {{0, 0}, {299, 0}, {0, 199}, {299, 199}};
    for (int32_t page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        ComposePrintPage(*poster, page);
        EXPECT_EQ(PageSize(), Size(300, 200));
        EXPECT_TRUE(ShowsPatternFrom(from[page], Size(600, 400)));
        EXPECT_EQ(poster->Printing().portrait_flag, 1);
    }
}

TEST_F(PageLayoutsTest, APosterOfCode19PrintsNineTilesWithAColumnAndARowLeftBetweenThem) {
    const auto poster = Poster(19, Size(600, 450));
    ASSERT_EQ(NumPrintedPages(*poster), 9);
    for (int32_t page = 0; page < 9; ++page) {
        SCOPED_TRACE(page);
        ComposePrintPage(*poster, page);
        EXPECT_EQ(PageSize(), Size(200, 150));
        // With tiles 200 wide, the columns cover 0 to 199, 201 to 400 and 401 to 600. Column 200
        // is on no page, while the second and third tiles meet without a gap. Rows do the same
        // with a height of 150, which leaves out row 150.
        const std::array<int32_t, 3> x = {0, 201, 401};
        const std::array<int32_t, 3> y = {0, 151, 301};
        // Pages run left to right, then down: page 5 is column 5 % 3 = 2 of row 5 / 3 = 1, so it
        // starts at (401, 151).
        EXPECT_TRUE(ShowsPatternFrom(Point(x[page % 3], y[page / 3]), Size(600, 450)));
    }
    ComposePrintPage(*poster, 4);
    EXPECT_EQ(PageAt(0, 0), PatternAt(201, 151));
    ComposePrintPage(*poster, 8);
    // Page column 199 of the last tile would be face column 401 + 199 = 600, one past the last
    // column 599, so it keeps the new page's white. Row 149 is face row 301 + 149 = 450, also one
    // past the end.
    EXPECT_TRUE(AllOf(Rect(199, 0, 1, 150), kNewPageWhite)) << "the last tile is a column short of the face";
    EXPECT_TRUE(AllOf(Rect(0, 149, 200, 1), kNewPageWhite)) << "and a row";
}

TEST_F(PageLayoutsTest, AStickerSheetOfCode27HoldsEightCopiesInPortrait) {
    const auto stickers = Drawing(27, Size(100, 80), 1);
    ComposePrintPage(*stickers, 0);
    // Two columns of 100 with one gap of 50 make 250, and four rows of 80 with three gaps of 50
    // make 470. There is no gap after the last column or row.
    EXPECT_EQ(PageSize(), Size(250, 470));
    EXPECT_EQ(stickers->Printing().portrait_flag, 1);
    for (int32_t row = 0; row < 4; ++row) {
        for (int32_t column = 0; column < 2; ++column) {
            // A copy's step is its own side plus the gap: 100 + 50 across and 80 + 50 down. The
            // last row starts at 390 and ends exactly at the page's 470.
            EXPECT_TRUE(ShowsFace(Point(column * 150, row * 130), Size(100, 80), FaceColour(0), false))
                << column << "," << row;
        }
    }
    EXPECT_TRUE(AllOf(Rect(100, 0, 50, 470), kPageBackground)) << "the gap between the columns";
    EXPECT_TRUE(AllOf(Rect(0, 80, 250, 50), kPageBackground)) << "the gap below the first row";
}

TEST_F(PageLayoutsTest, ACardOfCode3HasFaces2And1UpsideDownInTheTopRow) {
    const Size face(40, 30);
    const auto card = Drawing(3, face, 4);
    ComposePrintPage(*card, 0);
    // The size allows for a gap of 30, but the right and lower panels start 31 past the first
    // ones, at 40 + 31 = 71 and 30 + 31 = 61. That extra pixel is why 39 columns and 29 rows of
    // them fit on the 110 by 90 page.
    EXPECT_EQ(PageSize(), Size(2 * 40 + 30, 2 * 30 + 30));
    EXPECT_EQ(card->Printing().portrait_flag, 1);
    // A turned face carries its mark at the bottom right, here at (37, 27), so a copy that was not
    // turned fails.
    EXPECT_TRUE(ShowsFace(Point(0, 0), face, FaceColour(2), true));
    // The right and lower faces lose their last column and row to the page's edge.
    EXPECT_TRUE(AllOf(Rect(71, 0, 39, 27), FaceColour(1)));
    EXPECT_TRUE(AllOf(Rect(108, 27, 2, 3), kFaceMark)) << "face 1's mark, turned, less its last column";
    EXPECT_TRUE(ShowsFace(Point(0, 61), Size(40, 29), FaceColour(3), false));
    // The lower row is upright, so its marks are at the top left and survive the clipping at the
    // right and bottom edges whole.
    EXPECT_TRUE(ShowsFace(Point(71, 61), Size(39, 29), FaceColour(0), false));
    EXPECT_TRUE(AllOf(Rect(40, 0, 31, 90), kPageBackground));
    EXPECT_TRUE(AllOf(Rect(0, 30, 110, 31), kPageBackground));
}

TEST_F(PageLayoutsTest, Code32WithASecondPagePrintsThePictureInPortraitOnItsOwnMargins) {
    const auto drawing = WithSecondPage(32, Size(60, 40), Size(50, 70));
    ASSERT_EQ(NumPrintedPages(*drawing), 2);
    ComposePrintPage(*drawing, 0);
    EXPECT_EQ(PageSize(), Size(60, 40));
    EXPECT_EQ(drawing->Printing().portrait_flag, 0);
    // Composed on the same surface straight after page 0, so the size, the flag and all four
    // margins below have to replace those of the landscape page.
    ComposePrintPage(*drawing, 1);
    EXPECT_EQ(PageSize(), Size(50, 70));
    EXPECT_TRUE(ShowsFace(Point(), Size(50, 70), 77, false));
    EXPECT_EQ(drawing->Printing().portrait_flag, 1);
    EXPECT_EQ(Margins(), (MarginList{0.82, 0.92, 0.82, 0.92}));
}

TEST_F(PageLayoutsTest, TheBannerTakesOnlyOddCountsFrom3To9AndPrintsThatManyPages) {
    const auto banner = Drawing(7, Size(40, 30), 2);
    EXPECT_EQ(NumPrintedPages(*banner), 0) << "a new banner prints nothing";
    banner->SetBannerPageCount(5);
    EXPECT_EQ(NumPrintedPages(*banner), 5);
    // Each value breaks a different part of the rule: 4 is in range but even, 1 is odd but too
    // small, 11 is odd but too large. A refused count leaves the earlier 5 in place instead of
    // clearing it or moving to the nearest allowed count.
    for (const int32_t refused : {4, 0, 1, 2, 10, 11, -3}) {
        banner->SetBannerPageCount(refused);
        EXPECT_EQ(NumPrintedPages(*banner), 5) << refused;
    }
    for (const int32_t taken : {3, 7, 9}) {
        banner->SetBannerPageCount(taken);
        EXPECT_EQ(NumPrintedPages(*banner), taken);
    }
}

TEST_F(PageLayoutsTest, RulingLinesOfASinglePageFallEvery8Or12Or20RowsAndRuling2DashesEveryOtherLine) {
    // Rows in neither list must show the bare face, so a line too many fails just as a missing one
    // does.
    struct Case {
        Ruling ruling;
        std::vector<int32_t> solid;
        std::vector<int32_t> dashed;
    };
    // The first line is one spacing down, never on row 0, and the last is the largest multiple
    // below the height of 100: 96 for spacings of 8 and 12. With a spacing of 20 the next line
    // after 80 would be row 100, which is already off the page.
    const Case cases[] = {
        {Ruling::kNarrow, {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96}, {}},
        {Ruling::kMedium, {12, 24, 36, 48, 60, 72, 84, 96}, {}},
        {Ruling::kWide, {20, 60}, {40, 80}},
        {Ruling::kNone, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ruling));
        const auto drawing = Drawing(9, Size(30, 100), 1, c.ruling);
        ComposePrintPage(*drawing, 0);
        for (int32_t y = 0; y < 100; ++y) {
            const bool solid = std::find(c.solid.begin(), c.solid.end(), y) != c.solid.end();
            const bool dashed = std::find(c.dashed.begin(), c.dashed.end(), y) != c.dashed.end();
            // The first three columns are skipped because the face's mark covers them in rows 0 to
            // 2, where the expected colour would not be the face's.
            for (int32_t x = kMarkSide; x < 30; ++x) {
                // Testing bit 4 of the column gives dashes four wide with gaps of four: columns 8
                // to 11 are drawn, 12 to 15 are not, 16 to 19 are drawn again.
                const bool on = solid || (dashed && (x & 4) == 0);
                ASSERT_EQ(PageAt(x, y), on ? kPageForeground : FaceColour(0)) << x << "," << y;
            }
        }
    }
}

TEST_F(PageLayoutsTest, CopiesAreRuledEachFromItsOwnTopWithTheirOwnSpacingsAndDashes) {
    // Two copies of 20 x 50 one below the other (code 12), ruling 2: lines
    // at 22 and 44 of each copy, the second dashed by the copy's columns.
    const auto drawing = Drawing(12, Size(20, 50), 1, Ruling::kWide);
    ComposePrintPage(*drawing, 0);
    // Two copies of 50 rows and a gap of 50 make 150, so the second copy starts at row 100 and its
    // lines are at 122 and 144.
    ASSERT_EQ(PageSize(), Size(20, 150));
    for (const int32_t top : {0, 100}) {
        EXPECT_TRUE(AllOf(Rect(0, top + 22, 20, 1), kPageForeground));
        for (int32_t x = 0; x < 20; ++x) {
            EXPECT_EQ(PageAt(x, top + 44), (x & 4) == 0 ? kPageForeground : FaceColour(0)) << x;
        }
    }
    // Lines counted on from the top of the page instead of from each copy would fall at 66 and 88,
    // inside this gap.
    EXPECT_TRUE(AllOf(Rect(0, 50, 20, 50), kPageBackground)) << "no line in the gap";
    // Four copies (code 13) of 30 x 25: lines every 14 rows of each copy,
    // dashed by the copy's own columns in the right-hand copies too.
    const auto four = Drawing(13, Size(30, 25), 1, Ruling::kNarrow);
    ComposePrintPage(*four, 0);
    // The gap of 50 lies both ways: 30 + 50 + 30 across and 25 + 50 + 25 down. The right-hand
    // copies therefore start at column 80 and the lower ones at row 75.
    ASSERT_EQ(PageSize(), Size(110, 100));
    for (const Point copy : {Point(0, 0), Point(80, 0), Point(0, 75), Point(80, 75)}) {
        EXPECT_TRUE(AllOf(Rect(copy.x, copy.y + 14, 30, 1), kPageForeground)) << copy.x << "," << copy.y;
        // The second line would be at row 28, past the copy's 25 rows, so rows 15 to 24 stay bare.
        // The check starts three columns in, as elsewhere, though the mark ends above these rows.
        EXPECT_TRUE(AllOf(Rect(copy.x + 3, copy.y + 15, 27, 10), FaceColour(0))) << copy.x << "," << copy.y;
    }
    const auto dashed = Drawing(14, Size(30, 70), 1, Ruling::kWide);
    ComposePrintPage(*dashed, 0);
    for (int32_t x = 0; x < 30; ++x) {
        // Row 60 of the top right copy is a dashed line; x counts from that copy's left edge at
        // page column 80.
        EXPECT_EQ(PageAt(80 + x, 60), (x & 4) == 0 ? kPageForeground : FaceColour(0)) << x;
    }
}

TEST_F(PageLayoutsTest, PlacedArtGoesOverTheSinglePageWithColour0Transparent) {
    DrawingContents contents;
    contents.easel_class = EaselClassOf(15);
    contents.easel_code = 15;
    contents.faces.push_back(test_support::MarkedFace(Size(40, 30), FaceColour(0)));
    PlacedPicture placed;
    placed.picture = test_support::MarkedFace(Size(10, 10), 0);  // transparent but for its mark
    // The 10 by 10 picture hangs over the 40 by 30 page: from (35, 27) only five columns and three
    // rows fit. The page must clip it, and what is left holds the whole 3 by 3 mark and two
    // columns of colour 0.
    placed.at = Point(35, 27);
    contents.placed_art.push_back(std::move(placed));
    const auto drawing = FromContents(std::move(contents));
    ComposePrintPage(*drawing, 0);
    EXPECT_TRUE(AllOf(Rect(35, 27, 3, 3), kFaceMark));
    // These pixels of the picture are 0, so the face must show through them instead of being
    // overwritten.
    EXPECT_TRUE(AllOf(Rect(38, 27, 2, 3), FaceColour(0)));
    EXPECT_TRUE(AllOf(Rect(3, 3, 32, 24), FaceColour(0)));
}

// ---- Margins, orientation and page sizes of every layout ----

TEST_F(PageLayoutsTest, EveryLayoutSetsItsMarginsOrientationAndPageSize) {
    const Size face(40, 30);
    struct Case {
        int32_t code;
        int32_t page;
        int32_t portrait;
        MarginList margins;
        Size page_size;
    };
    // Page sizes follow from the 40 by 30 face. Posters divide it with the remainder dropped, so a
    // third of 40 is 13. Copies are 50 apart: four across make 4 * 40 + 3 * 50 = 310. Panels are
    // 30 apart: three across make 3 * 40 + 2 * 30 = 180. Within each pair of codes the landscape
    // margins are the portrait ones with the two directions exchanged. The text page of code 8 has
    // a right margin of 1.61, where its end pages have 1.62.
    const Case cases[] = {
        {9, 0, 1, {1.62, 1.09, 1.62, 1.09}, {40, 30}},
        {10, 0, 0, {1.09, 1.62, 1.09, 1.62}, {40, 30}},
        {15, 0, 1, {1.62, 1.09, 1.62, 1.09}, {40, 30}},
        {16, 0, 0, {1.09, 1.62, 1.09, 1.62}, {40, 30}},
        {21, 0, 1, {1.62, 1.09, 1.62, 1.09}, {40, 30}},
        {22, 0, 0, {1.09, 1.62, 1.09, 1.62}, {40, 30}},
        {31, 0, 1, {1.62, 1.09, 1.62, 1.09}, {40, 30}},
        {32, 0, 0, {1.09, 1.62, 1.09, 1.62}, {40, 30}},
        {17, 2, 1, {1.47, 0.78, 1.47, 0.78}, {20, 15}},
        {18, 3, 0, {0.78, 1.47, 0.78, 1.47}, {20, 15}},
        {19, 5, 1, {1.64, 1.15, 1.64, 1.15}, {13, 10}},
        {20, 8, 0, {1.15, 1.64, 1.15, 1.64}, {13, 10}},
        {11, 0, 0, {0.98, 0.85, 0.98, 0.85}, {130, 30}},
        {12, 0, 1, {0.85, 0.98, 0.85, 0.98}, {40, 110}},
        {23, 0, 0, {0.98, 0.85, 0.98, 0.85}, {130, 30}},
        {24, 0, 1, {0.85, 0.98, 0.85, 0.98}, {40, 110}},
        {13, 0, 1, {1.47, 1.11, 1.47, 1.11}, {130, 110}},
        {14, 0, 0, {1.11, 1.47, 1.11, 1.47}, {130, 110}},
        {25, 0, 1, {1.47, 1.11, 1.47, 1.11}, {130, 110}},
        {26, 0, 0, {1.11, 1.47, 1.11, 1.47}, {130, 110}},
        {27, 0, 1, {0.78, 0.75, 0.78, 0.75}, {130, 270}},
        {28, 0, 0, {0.75, 0.78, 0.75, 0.78}, {310, 110}},
        {29, 0, 1, {1.91, 0.75, 1.91, 0.75}, {40, 270}},
        {30, 0, 0, {0.75, 1.91, 0.75, 1.91}, {310, 30}},
        {5, 0, 0, {0.79, 0.85, 0.79, 0.85}, {180, 30}},
        {6, 0, 1, {0.85, 0.79, 0.85, 0.79}, {40, 150}},
        {3, 0, 1, {0.75, 0.75, 0.75, 0.75}, {110, 90}},
        {4, 0, 0, {0.75, 0.75, 0.75, 0.75}, {110, 90}},
        {1, 0, 0, {1.16, 0.85, 1.16, 0.85}, {110, 30}},
        {1, 1, 0, {1.16, 0.85, 1.16, 0.85}, {110, 30}},
        {2, 0, 1, {0.85, 1.16, 0.85, 1.16}, {40, 90}},
        {2, 1, 1, {0.85, 1.16, 0.85, 1.16}, {40, 90}},
        // A banner of five pages: single pages at its ends, text pages between.
        {7, 0, 0, {1.09, 1.62, 1.09, 1.62}, {40, 30}},
        {7, 2, 0, {1.09, 1.62, 1.09, 1.62}, {40, 30}},
        {7, 4, 0, {1.09, 1.62, 1.09, 1.62}, {40, 30}},
        {8, 0, 1, {1.62, 1.09, 1.62, 1.09}, {40, 30}},
        {8, 1, 1, {1.62, 1.09, 1.61, 1.09}, {40, 30}},
        {8, 4, 1, {1.62, 1.09, 1.62, 1.09}, {40, 30}},
    };
    // Declared before the object that installs them, so the fonts are still alive when that object
    // is destroyed at the end of the test.
    test_support::BlockFonts fonts;
    const platform::ScopedFonts installed(fonts);
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " page " + std::to_string(c.page));
        const auto drawing = Drawing(c.code, face, 4);
        drawing->SetBannerPageCount(5);
        drawing->SetBannerText(String("Hi"));
        // The surface lives through the whole loop. Without this, a layout that set no margins
        // could pass on those of the case before it.
        UnsetMargins();
        ComposePrintPage(*drawing, c.page);
        EXPECT_EQ(drawing->Printing().composed_page, c.page);
        EXPECT_EQ(drawing->Printing().portrait_flag, c.portrait);
        EXPECT_EQ(Margins(), c.margins);
        EXPECT_EQ(PageSize(), c.page_size);
    }
}

// ---- Page counts ----

TEST_F(PageLayoutsTest, EveryCodeCountsItsPrintedPages) {
    // Codes 0 to 33 start at one page and only the exceptions are named. Codes 0 and 33 count one
    // page as well, although composing their page 0 produces nothing, so a count is no promise
    // that a page exists.
    std::array<int32_t, 34> expected{};
    expected.fill(1);
    expected[1] = expected[2] = 2;
    expected[7] = expected[8] = 7;  // the banner's count
    expected[17] = expected[18] = 4;
    expected[19] = expected[20] = 9;
    for (int32_t code = 0; code < 34; ++code) {
        const auto drawing = Drawing(code, Size(8, 8), 1);
        // Set for every code, so that a layout other than the banner's would be caught if it
        // answered with the banner's count.
        drawing->SetBannerPageCount(7);
        EXPECT_EQ(NumPrintedPages(*drawing), expected[static_cast<size_t>(code)]) << code;
    }
    for (const int32_t unknown : {-1, 34, 1000}) {
        EXPECT_EQ(NumPrintedPages(*Drawing(unknown, Size(8, 8), 1)), 1) << unknown;
    }
    // The same codes count one page in the loop above, so it is the second page that adds one
    // here.
    for (const int32_t code : {31, 32}) {
        EXPECT_EQ(NumPrintedPages(*WithSecondPage(code, Size(8, 8), Size(4, 4))), 2) << code;
    }
    EXPECT_EQ(NumPrintedPages(*WithSecondPage(15, Size(8, 8), Size(4, 4))), 1) << "only decorations";
}

// ---- Pages a layout does not have ----

TEST_F(PageLayoutsTest, APageTheLayoutDoesNotHaveComposesNothingAndKeepsTheEarlierPage) {
    struct Case {
        int32_t code;
        int32_t page;
        int16_t banner_pages;
    };
    // Most entries ask for the index just past the last page or just before the first. The banner
    // needs more care, because its last page is found from the count: a count of 0 would put it at
    // -1 and a count of -5 at -6, and neither may be composed.
    const Case cases[] = {
        {9, 1, 0},  {9, -1, 0}, {31, 1, 0}, {17, 4, 0}, {18, -1, 0}, {19, 9, 0}, {11, 1, 0}, {13, 1, 0},
        {27, 1, 0}, {29, 1, 0}, {1, 2, 0},  {2, 2, 0},  {3, 1, 0},   {5, 1, 0},  {6, -1, 0}, {0, 0, 0},
        {33, 0, 0}, {34, 0, 0}, {-5, 0, 0},
        {7, 5, 5},    // past the banner's end
        {7, 1, 0},    // a banner of no count has no text pages
        {7, 1, 4},    // nor one of an even count
        {7, -1, 0},   // nor a last page before its first
        {8, -6, -5},
        {8, 9, 9},
    };
    const Size face(16, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " page " + std::to_string(c.page));
        surface->CreatePageBitmap(Size(5, 7));
        FillImageRect(*Page(), Rect(0, 0, 5, 7), 66);
        const Bitmap* earlier = Page();
        // The count as a drawing file may hold it.
        DrawingContents contents;
        contents.easel_class = EaselClassOf(c.code);
        contents.easel_code = c.code;
        // Written into the contents directly, because SetBannerPageCount refuses counts such as 0
        // and 4 and would leave nothing to test.
        contents.banner_page_count = c.banner_pages;
        for (int32_t i = 0; i < 2; ++i) contents.faces.push_back(test_support::MarkedFace(face, FaceColour(i)));
        const auto drawing = FromContents(std::move(contents));
        UnsetMargins();
        ComposePrintPage(*drawing, c.page);
        // The same bitmap must still be there, and the next check looks at its pixels, since a
        // layout could also paint over the page without replacing it.
        EXPECT_EQ(Page(), earlier);
        EXPECT_TRUE(AllOf(Rect(0, 0, 5, 7), 66));
        EXPECT_EQ(Margins(), (MarginList{9.99, 9.99, 9.99, 9.99}));
        EXPECT_EQ(drawing->Printing().composed_page, c.page) << "the index is noted all the same";
    }
}

// ---- Faces a drawing does not have ----

TEST_F(PageLayoutsTest, FacesTheDrawingDoesNotHaveLeaveTheFillOrTheNewPagesWhite) {
    const Size face(20, 10);
    {
        SCOPED_TRACE("four panels of one face");
        const auto card = Drawing(3, face, 1);
        ComposePrintPage(*card, 0);
        ASSERT_EQ(PageSize(), Size(70, 50));
        EXPECT_TRUE(ShowsFace(Point(51, 41), Size(19, 9), FaceColour(0), false));
        // Faces 1 to 3 are absent, so their panels show the background fill, not white: this
        // layout fills the whole page before it places any face.
        EXPECT_TRUE(AllOf(Rect(0, 0, 70, 41), kPageBackground));
        EXPECT_TRUE(AllOf(Rect(0, 41, 51, 9), kPageBackground));
    }
    struct Case {
        int32_t code;
        int32_t page;
        // Empty for the pages that have no place for face 0, which must then be background from
        // edge to edge.
        Rect face0;  // where face 0 lands, or nothing
    };
    const Case cases[] = {
        {1, 0, Rect(0, 0, 20, 10)}, {1, 1, Rect()}, {2, 0, Rect(0, 41, 20, 9)}, {2, 1, Rect()},
        {4, 0, Rect(51, 41, 19, 9)}, {5, 0, Rect(0, 0, 20, 10)}, {6, 0, Rect(0, 0, 20, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " page " + std::to_string(c.page));
        const auto drawing = Drawing(c.code, face, 1);
        ComposePrintPage(*drawing, c.page);
        // Without a page, PageSize is (-1, -1), the loops below would not run and the count of
        // painted pixels would pass at 0.
        ASSERT_NE(Page(), nullptr);
        int32_t painted = 0;
        for (int32_t y = 0; y < PageSize().height; ++y) {
            for (int32_t x = 0; x < PageSize().width; ++x) {
                if (c.face0.Contains(Point(x, y))) continue;
                if (PageAt(x, y) != kPageBackground) ++painted;
            }
        }
        EXPECT_EQ(painted, 0);
        // An empty rectangle has no mark to look for, so the face is checked only where one is
        // expected.
        if (!c.face0.IsEmpty()) EXPECT_TRUE(ShowsFace(c.face0.Origin(), c.face0.Extent(), FaceColour(0), false));
    }
    {
        SCOPED_TRACE("a banner's last page without face 1");
        const auto banner = Drawing(7, face, 1);
        banner->SetBannerPageCount(3);
        // Page 2 is the last of three and takes face 1. A banner's end page is a single page with
        // no background fill, so a missing face leaves it white, unlike the panels above.
        ComposePrintPage(*banner, 2);
        EXPECT_EQ(PageSize(), face);
        EXPECT_TRUE(AllOf(Rect(Point(), face), kNewPageWhite));
    }
}

// ---- Golden pages ----

TEST_F(PageLayoutsTest, EveryLayoutComposesItsGoldenPage) {
    // The first banner page and the single portrait page share one golden value, because both are
    // face 0 alone with the same ruling. A change to single pages therefore alters both entries.
    struct Case {
        int32_t code;
        int32_t page;
        test_support::GoldenFrame golden;
    };
    // Four faces of 40 x 30 with ruling 2, a banner of five pages of
    // "Vardo" in the block fonts.
    const Case cases[] = {
        {1, 0, {"pair_across_0", 0xbd50ac9e4e3a984cull}},
        {1, 1, {"pair_across_1", 0xb5d7c66c977a1b94ull}},
        {2, 0, {"pair_stacked_0", 0xa2eef6b06b4621aeull}},
        {2, 1, {"pair_stacked_1", 0xae626b6d10ede934ull}},
        {3, 0, {"four_panels_portrait", 0x9dbba5206cd70a2full}},
        {5, 0, {"three_panels_landscape", 0xd500f5696ca88a7dull}},
        {6, 0, {"three_panels_portrait", 0x5db6ff595a027497ull}},
        {7, 0, {"banner_first", 0xdf5e2e2b31164025ull}},
        {7, 2, {"banner_text", 0xe18d3202603953a0ull}},
        {7, 4, {"banner_last", 0x8ae70a5bcbc47913ull}},
        {8, 1, {"banner_stacked_text", 0xef1affe3cdb3a51eull}},
        {8, 3, {"banner_stacked_text_3", 0xbe9f8669d881a49bull}},
        {9, 0, {"single_portrait", 0xdf5e2e2b31164025ull}},
        {11, 0, {"two_copies_landscape", 0x04a6327ef26adc0cull}},
        {12, 0, {"two_copies_portrait", 0x77a623c12fcc5106ull}},
        {13, 0, {"four_copies_portrait", 0x07979d67c92bdedcull}},
        {17, 3, {"poster_tiles_2", 0xc98bc7019dbff983ull}},
        {19, 4, {"poster_tiles_3", 0x74a2895996073bcfull}},
        {27, 0, {"copy_grid_portrait", 0xdba925a14a16a453ull}},
        {28, 0, {"copy_grid_landscape", 0x522606bd3e0873fbull}},
        {29, 0, {"copy_strip_portrait", 0xe07bf5ca1854f51dull}},
        {30, 0, {"copy_strip_landscape", 0xfbc66ba256795d0bull}},
        {31, 1, {"second_page", 0xcc83b2404178e6fcull}},
    };
    test_support::BlockFonts fonts;
    const platform::ScopedFonts installed(fonts);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.golden.name));
        // Every case gets the same ruling, text, count, four faces and second page, and each
        // layout picks out what it uses. Changing any of these values can alter several golden
        // pages at once.
        DrawingContents contents;
        contents.easel_class = EaselClassOf(c.code);
        contents.easel_code = c.code;
        contents.ruling = Ruling::kWide;
        contents.banner_text = String("Vardo");
        contents.banner_page_count = 5;
        contents.banner.colour = 3;
        for (int32_t face = 0; face < 4; ++face) {
            contents.faces.push_back(test_support::MarkedFace(Size(40, 30), FaceColour(face)));
        }
        contents.second_page = test_support::MarkedFace(Size(12, 20), 77);
        const auto drawing = FromContents(std::move(contents));
        ComposePrintPage(*drawing, c.page);
        // PagePicture reads through the page pointer, so a case that composed nothing has to stop
        // here.
        ASSERT_NE(Page(), nullptr);
        ExpectGoldenFrame(PagePicture(), c.golden);
    }
}

}  // namespace
}  // namespace vardo
