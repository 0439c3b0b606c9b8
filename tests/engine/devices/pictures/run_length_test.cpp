/*
 * Checks run-length decoding, opacity and clip handling of run-length pictures, and masked draws
 * that merge an overlay with a base. Streams are assembled with RunLengthWriter, drawn onto a
 * prefilled canvas and compared with rows worked out by hand. Only Canvas and Picture are taken
 * from the reference header: the draw calls pass a PixelTarget or bitmaps, so they reach the
 * engine's routines and not the reference ones of the same name. The later tests go through
 * DrawBitmapMasked, with the target coming either from a DrawContext or from a destination bitmap.
 */
#include "engine/devices/pictures/run_length.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/draw_context.h"
#include "tests/engine/devices/pictures/picture_fixtures.h"
#include "tests/engine/devices/pictures/reference_blit.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

using reference::Canvas;
using reference::Picture;

// No picture in these tests draws this colour, so finding it in a row means that nothing wrote
// there.
constexpr uint8_t kUntouched = 0xEE;

Picture RunLengthPicture(const RunLengthWriter& codes, int32_t width = 8, int32_t height = 4,
                         BitmapType type = BitmapType::kRunLength) {
    // The stride is 0, as coded rows have no fixed length, and there is no remap table; tests that
    // need one set it afterwards.
    return Picture{BitmapInfo{width, height, type, 0, nullptr}, codes.Bytes()};
}

std::vector<uint8_t> Row(const Canvas& canvas, int32_t y) {
    // A whole row is copied out so that one comparison also covers the pixels that should have
    // stayed untouched.
    return std::vector<uint8_t>(canvas.pixels.begin() + y * canvas.width,
                                canvas.pixels.begin() + (y + 1) * canvas.width);
}

TEST(DecodeRunLengthTest, OddLiteralsCarryAPadByteAndEvenOnesNone) {
    // The pad value shows a decoder that forgets it: 0x77 would be read as a run of 119. A pad
    // wrongly assumed after the even literal would swallow the 1 of the last run and leave 3, 0, a
    // run of three zeros.
    const Picture picture = RunLengthPicture(RunLengthWriter()
                                                 .Literal({1, 2, 3, 4, 5}, 0x77)
                                                 .Run(2, 9)
                                                 .EndOfRow()
                                                 .Literal({6, 7, 8, 9})
                                                 .Run(1, 3)
                                                 .End());
    Canvas canvas(8, 2, kUntouched);
    DecodeRunLength(canvas.Target(), Point(0, 0), picture.Source(), Rect(0, 0, 8, 2));
    EXPECT_EQ(Row(canvas, 0), (std::vector<uint8_t>{1, 2, 3, 4, 5, 9, 9, kUntouched}));
    EXPECT_EQ(Row(canvas, 1), (std::vector<uint8_t>{6, 7, 8, 9, 3, kUntouched, kUntouched, kUntouched}));
}

TEST(DecodeRunLengthTest, RunsAndLiteralsAreCutAtTheClipsSides) {
    // The codes fill columns 0 to 1, 2 to 5 and 6 to 11, and the clip holds columns 4 to 8. What
    // remains is two pixels of the second run and the first three of the literal.
    const Picture picture = RunLengthPicture(RunLengthWriter()
                                                 .Run(2, 1)  // wholly left of the clip
                                                 .Run(4, 2)  // starts left of it, ends inside
                                                 .Literal({3, 4, 5, 6, 7, 8})  // ends right of it
                                                 .End(),
                                             12, 1);
    Canvas canvas(12, 1, kUntouched);
    DecodeRunLength(canvas.Target(), Point(0, 0), picture.Source(), Rect(4, 0, 5, 1));
    EXPECT_EQ(Row(canvas, 0), (std::vector<uint8_t>{kUntouched, kUntouched, kUntouched, kUntouched, 2, 2, 3, 4, 5,
                                                    kUntouched, kUntouched, kUntouched}));
}

TEST(DecodeRunLengthTest, RowsAboveTheClipAreDecodedAndTheClipBottomEndsTheWalk) {
    // Rows 0 to 3, then bytes that are no picture: a literal claiming more
    // than the data holds and an odd trailing byte.
    const std::vector<uint8_t> codes = RunLengthWriter()
                                           .Literal({1, 1, 1, 1, 1}, 0xAB)
                                           .EndOfRow()
                                           .Run(3, 2)
                                           .Skip(1, 0)
                                           .Run(1, 2)
                                           .EndOfRow()
                                           .Run(5, 3)
                                           .EndOfRow()
                                           .Run(5, 4)
                                           .EndOfRow()
                                           .Raw({0, 250, 9, 9, 9})
                                           .Bytes();
    const Picture picture{BitmapInfo{5, 4, BitmapType::kRunLength, 0, nullptr}, codes};
    Canvas canvas(5, 6, kUntouched);
    // The picture at row -1: its row 1 and 2 land on rows 0 and 1 of the clip.
    DecodeRunLength(canvas.Target(), Point(0, -1), picture.Source(), Rect(0, 0, 5, 2));
    EXPECT_EQ(Row(canvas, 0), (std::vector<uint8_t>{2, 2, 2, kUntouched, 2}));
    EXPECT_EQ(Row(canvas, 1), (std::vector<uint8_t>{3, 3, 3, 3, 3}));
    // Picture row 3 would land on canvas row 2, and the stray bytes on row 3. Both lie under the
    // clip's bottom and must leave no trace.
    for (int32_t y = 2; y < 6; ++y) EXPECT_EQ(Row(canvas, y), std::vector<uint8_t>(5, kUntouched)) << y;
    // Without the clip's bottom in the way the bytes after the rows are
    // reached, and end the picture where the data ends.
    Canvas whole(5, 6, kUntouched);
    DecodeRunLength(whole.Target(), Point(0, 0), picture.Source(), Rect(0, 0, 5, 6));
    EXPECT_EQ(Row(whole, 3), std::vector<uint8_t>(5, 4));
    // The literal claims 250 colours and the data holds three, so three are drawn. They land on
    // row 4 although the picture's height is 4: the stream, not the height, decides how far
    // decoding goes.
    EXPECT_EQ(Row(whole, 4), (std::vector<uint8_t>{9, 9, 9, kUntouched, kUntouched}));
}

TEST(DecodeRunLengthTest, SkipsMoveOnWithoutResettingTheColumn) {
    // The run ends at column 2, and the skip moves on to column 3 of row 2. With the picture at x
    // = 1 the last pixel lands on column 4; a column reset by the skip would put it on 2.
    const Picture picture = RunLengthPicture(RunLengthWriter().Run(2, 5).Skip(1, 2).Run(1, 6).End(), 8, 4);
    Canvas canvas(8, 4, 0);
    DecodeRunLength(canvas.Target(), Point(1, 0), picture.Source(), Rect(0, 0, 8, 4));
    EXPECT_EQ(Row(canvas, 0), (std::vector<uint8_t>{0, 5, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Row(canvas, 2), (std::vector<uint8_t>{0, 0, 0, 0, 6, 0, 0, 0}));
}

TEST(DrawBitmapRunLengthTest, SkipCodesTwoAndThreeDrawAlike) {
    auto stream = [](uint8_t code) {
        // Holds both kinds of skip, one that goes down a row and one that stays on its row, since
        // a decoder may handle them on different paths.
        return RunLengthWriter().Run(2, 4).Skip(3, 1, code).Literal({1, 2, 3, 4}).EndOfRow().Skip(2, 0, code).Run(1, 8).End();
    };
    const uint16_t remap[256] = {};
    // The cast gives both list elements one pointer type; a bare nullptr would keep the loop's
    // list from deducing its type.
    for (const uint16_t* table : {static_cast<const uint16_t*>(nullptr), remap}) {
        // With and without a table, at full and at half opacity, the loops cover the plain,
        // remapped and dithered ways of drawing a stream.
        for (const double opacity : {1.0, 0.5}) {
            Canvas two(12, 4, kUntouched), three(12, 4, kUntouched);
            Picture with_two = RunLengthPicture(stream(2), 10, 3), with_three = RunLengthPicture(stream(3), 10, 3);
            with_two.info.remap = with_three.info.remap = table;
            const Rect all(0, 0, 12, 4);
            DrawPicture(Point(1, 0), with_two.Source(), opacity, two.Target(), std::span<const Rect>(&all, 1));
            DrawPicture(Point(1, 0), with_three.Source(), opacity, three.Target(), std::span<const Rect>(&all, 1));
            EXPECT_EQ(two, three);
            // Two blank canvases would be equal as well, so this makes sure that something was
            // drawn.
            EXPECT_NE(two, Canvas(12, 4, kUntouched));
        }
    }
}

TEST(DrawBitmapRunLengthTest, ClipRectanglesThatDoNotHoldThePictureDecodeItOncePerRectangle) {
    // Additive: where two clips overlap, a second decoding adds again.
    const Picture picture = RunLengthPicture(RunLengthWriter().Run(6, 10).EndOfRow().Run(6, 10).End(), 6, 2,
                                             BitmapType::kAddRunLength);
    // Neither rectangle holds the 6 x 2 picture. They share columns 2 and 3, which therefore
    // receive 10 twice.
    const std::vector<Rect> overlapping = {Rect(0, 0, 4, 2), Rect(2, 0, 4, 2)};
    Canvas twice(6, 2, 0);
    DrawPicture(Point(0, 0), picture.Source(), 1.0, twice.Target(), overlapping);
    EXPECT_EQ(Row(twice, 0), (std::vector<uint8_t>{10, 10, 20, 20, 10, 10}));

    // The second rectangle holds the whole picture: one decoding, clipped to it.
    const std::vector<Rect> holding = {Rect(0, 0, 4, 2), Rect(0, 0, 6, 2), Rect(2, 0, 4, 2)};
    Canvas once(6, 2, 0);
    DrawPicture(Point(0, 0), picture.Source(), 1.0, once.Target(), holding);
    // Taking all three rectangles in turn would have left 20 or more in every column, so an even
    // 10 proves a single pass.
    EXPECT_EQ(Row(once, 0), std::vector<uint8_t>(6, 10));
    EXPECT_EQ(Row(once, 1), std::vector<uint8_t>(6, 10));
}

TEST(DrawBitmapRunLengthTest, AdditionWrapsAroundModulo256) {
    const Picture stream = RunLengthPicture(RunLengthWriter().Run(1, 10).Literal({10, 20, 250, 0}).End(), 5, 1,
                                            BitmapType::kAddRunLength);
    // Two pixels in a row of four bytes: the last two are padding that the width keeps from being
    // drawn.
    const Picture rows{BitmapInfo{2, 1, BitmapType::kAddRaw, 4, nullptr}, {10, 6, 0xEE, 0xEE}};
    Canvas canvas(5, 1, 250);
    const Rect all(0, 0, 5, 1);
    DrawPicture(Point(0, 0), stream.Source(), 1.0, canvas.Target(), std::span<const Rect>(&all, 1));
    // On a canvas of 250, adding 10 gives 260 - 256 = 4, adding 20 gives 14, adding 250 gives 500
    // - 256 = 244, and adding 0 changes nothing.
    EXPECT_EQ(Row(canvas, 0), (std::vector<uint8_t>{4, 4, 14, 244, 250}));
    Canvas raw(2, 1, 250);
    DrawPicture(Point(0, 0), rows.Source(), 1.0, raw.Target(), std::span<const Rect>(&all, 1));
    // The second pixel hits the boundary exactly: 250 + 6 = 256 becomes 0.
    EXPECT_EQ(Row(raw, 0), (std::vector<uint8_t>{4, 0}));
}

TEST(DecodeRunLengthTest, RemappedDrawsTheLowByteOfEachEntry) {
    uint16_t remap[256] = {};
    // The low byte is 255 - i, so colour 1 becomes 254 and colour 5 becomes 250. The high byte is
    // set to a nonzero value to show that it has no effect on the result.
    for (int i = 0; i < 256; ++i) remap[i] = static_cast<uint16_t>(0x1200 + 255 - i);
    Picture picture = RunLengthPicture(RunLengthWriter().Run(2, 1).Literal({2, 3, 4, 5}).End(), 6, 1);
    Canvas canvas(6, 1, 0);
    DecodeRunLengthRemapped(canvas.Target(), Point(0, 0), picture.Source(), Rect(0, 0, 6, 1));
    // The first call leaves the canvas at 0, so the same canvas can serve for the call with the
    // table.
    EXPECT_EQ(Row(canvas, 0), std::vector<uint8_t>(6, 0)) << "no table, nothing drawn";
    picture.info.remap = remap;
    DecodeRunLengthRemapped(canvas.Target(), Point(0, 0), picture.Source(), Rect(0, 0, 6, 1));
    EXPECT_EQ(Row(canvas, 0), (std::vector<uint8_t>{254, 254, 253, 252, 251, 250}));
}

// The overlay row of the merge example: runs of 17 and 34, a skip of 4
// showing the base (code 2), a skip of 4 keeping the destination (code 3).
RunLengthWriter MergeOverlay() {
    // The first row's codes reach 16 columns. On a picture 20 wide, columns 16 to 19 and the rows
    // below are left to no code at all, which is where merging over a raw and over a run-length
    // base differ.
    return RunLengthWriter().Run(4, 17).Skip(4, 0, 2).Run(4, 34).Skip(4, 0, 3).EndOfRow().EndOfRow().End();
}

TEST(DrawBitmapMaskedTest, MergeRunLengthShowsTheBaseWhereTheOverlayLeavesIt) {
    constexpr int32_t kWidth = 20;
    RunLengthWriter base_codes;
    for (int row = 0; row < 4; ++row) base_codes.Run(kWidth, 187).EndOfRow();
    const Picture base = RunLengthPicture(base_codes.End(), kWidth, 4);
    const Picture overlay = RunLengthPicture(MergeOverlay(), kWidth, 4);
    Canvas canvas(kWidth, 4, kUntouched);
    MergeRunLength(canvas.Target(), Point(0, 0), Point(0, 0), base.Source(), overlay.Source(), Rect(0, 0, kWidth, 4));
    // Columns 12 to 15 lie under the code-3 skip and keep the destination. Columns 16 to 19 come
    // after the last code, and there a run-length base shows through.
    std::vector<uint8_t> first_row = {17, 17, 17, 17, 187, 187, 187, 187, 34, 34, 34, 34,
                                      kUntouched, kUntouched, kUntouched, kUntouched, 187, 187, 187, 187};
    EXPECT_EQ(Row(canvas, 0), first_row);
    // The overlay has no colour or skip in these rows, so the base fills them entirely.
    for (int32_t y = 1; y < 4; ++y) EXPECT_EQ(Row(canvas, y), std::vector<uint8_t>(kWidth, 187)) << y;
}

TEST(DrawBitmapMaskedTest, MergeRawKeepsTheDestinationAfterTheOverlaysEndOfRow) {
    constexpr int32_t kWidth = 20;
    std::vector<uint8_t> base_rows(kWidth * 4);
    // Each base column has a colour of its own, 100 plus its number, so a base pixel read from the
    // wrong column would show.
    for (size_t i = 0; i < base_rows.size(); ++i) base_rows[i] = static_cast<uint8_t>(100 + i % kWidth);
    base_rows[5] = 0;  // under the code-2 skip: keyed keeps the destination there
    const Picture base{BitmapInfo{kWidth, 4, BitmapType::kRaw, kWidth, nullptr}, base_rows};
    const Picture overlay = RunLengthPicture(MergeOverlay(), kWidth, 4);
    for (const bool keyed : {false, true}) {
        SCOPED_TRACE(keyed);
        Canvas canvas(kWidth, 4, kUntouched);
        (keyed ? MergeKeyed : MergeRaw)(canvas.Target(), Point(0, 0), Point(0, 0), base.Source(), overlay.Source(),
                                        Rect(0, 0, kWidth, 4));
        // A plain merge copies the base's 0 like any other colour; a keyed one treats it as
        // transparent.
        const uint8_t under_zero = keyed ? kUntouched : 0;
        std::vector<uint8_t> first_row = {17, 17, 17, 17, 104, under_zero, 106, 107, 34, 34, 34, 34};
        // The remaining eight columns, 12 to 19, keep the destination: four under the code-3 skip
        // and four that no code reached. A raw base shows only under a code-2 skip.
        first_row.resize(kWidth, kUntouched);
        EXPECT_EQ(Row(canvas, 0), first_row);
        for (int32_t y = 1; y < 4; ++y) EXPECT_EQ(Row(canvas, y), std::vector<uint8_t>(kWidth, kUntouched)) << y;
    }
}

TEST(DrawBitmapMaskedTest, ABasePixelOutsideTheBaseKeepsTheDestination) {
    // The base is 4 x 1, placed 2 to the right of the overlay; a code-2 skip of 10.
    const Picture base{BitmapInfo{4, 1, BitmapType::kRaw, 4, nullptr}, {1, 2, 3, 4}};
    const Picture overlay = RunLengthPicture(RunLengthWriter().Skip(10, 0, 2).End(), 10, 1);
    Canvas canvas(10, 1, kUntouched);
    // The offset puts base columns 0 to 3 on canvas columns 2 to 5. The skip also passes columns
    // 0, 1 and 6 to 9, where the base has no pixel to show.
    MergeRaw(canvas.Target(), Point(0, 0), Point(2, 0), base.Source(), overlay.Source(), Rect(0, 0, 10, 1));
    EXPECT_EQ(Row(canvas, 0), (std::vector<uint8_t>{kUntouched, kUntouched, 1, 2, 3, 4, kUntouched, kUntouched,
                                                    kUntouched, kUntouched}));
}

// What a masked draw shows does not depend on the clip: each clip shows its
// part of the one picture. The base lies beside the overlay, or a skip down
// passes the rest of the overlay's row, where the clip rule and the walk
// must not cut it or carry it on to the clip's edge.
TEST(DrawBitmapMaskedTest, EveryClipShowsItsPartOfTheSamePicture) {
    constexpr int32_t kWidth = 16;
    constexpr int32_t kHeight = 2;
    RunLengthWriter wide_base;
    for (int row = 0; row < kHeight; ++row) wide_base.Run(8, 187).EndOfRow();
    std::vector<uint8_t> raw_rows(8 * kHeight);
    // The base is 8 wide, so its second row starts at 108 and the expected rows show which base
    // row a pixel came from.
    for (size_t i = 0; i < raw_rows.size(); ++i) raw_rows[i] = static_cast<uint8_t>(100 + i);
    struct Case {
        const char* name;
        Picture base;
        Point offset;
        Picture overlay;
        // Each clip is checked against these same rows, so a case needs to state its picture only
        // once.
        std::vector<std::vector<uint8_t>> rows;  // under the whole clip
    };
    constexpr uint8_t k_ = kUntouched;
    // In the two skip cases the overlay is 4 wide and the skip goes from column 0 to column 2 of
    // the next row, so it passes columns 0 to 3 and then 0 to 1. Code 2 shows the raw base exactly
    // there, while code 3 hides the run-length base there and lets it show in the rest of its 8
    // columns.
    const Case cases[] = {
        {"a run-length base beside an empty overlay", RunLengthPicture(RunLengthWriter().Run(4, 9).End(), 4, 1),
         Point(4, 0), RunLengthPicture(RunLengthWriter().End(), 4, 1),
         {{k_, k_, k_, k_, 9, 9, 9, 9, k_, k_, k_, k_, k_, k_, k_, k_}, std::vector<uint8_t>(kWidth, k_)}},
        {"a code-2 skip down shows a raw base to the overlay's width",
         Picture{BitmapInfo{8, kHeight, BitmapType::kRaw, 8, nullptr}, raw_rows}, Point(0, 0),
         RunLengthPicture(RunLengthWriter().Skip(2, 1, 2).End(), 4, kHeight),
         {{100, 101, 102, 103, k_, k_, k_, k_, k_, k_, k_, k_, k_, k_, k_, k_},
          {108, 109, k_, k_, k_, k_, k_, k_, k_, k_, k_, k_, k_, k_, k_, k_}}},
        {"a code-3 skip down keeps the destination to the overlay's width", RunLengthPicture(wide_base.End(), 8, 2),
         Point(0, 0), RunLengthPicture(RunLengthWriter().Skip(2, 1, 3).End(), 4, kHeight),
         {{k_, k_, k_, k_, 187, 187, 187, 187, k_, k_, k_, k_, k_, k_, k_, k_},
          {k_, k_, 187, 187, 187, 187, 187, 187, k_, k_, k_, k_, k_, k_, k_, k_}}},
    };
    // After the whole canvas come a clip starting inside the overlay, one ending inside it, one
    // holding only part of the second row, and one to the right of the overlay, where just the
    // base can show.
    const Rect clips[] = {Rect(0, 0, kWidth, kHeight), Rect(1, 0, 15, kHeight), Rect(0, 0, 3, kHeight),
                          Rect(3, 1, 4, 1), Rect(5, 0, 11, kHeight)};
    for (const Case& c : cases) {
        const auto base = BitmapOver(c.base.info, c.base.bytes);
        const auto overlay = BitmapOver(c.overlay.info, c.overlay.bytes);
        for (const Rect& clip : clips) {
            SCOPED_TRACE(std::string(c.name) + ", clip at " + std::to_string(clip.x) + "," + std::to_string(clip.y));
            // The target is made anew for every clip, so pixels drawn under an earlier clip can't
            // be mistaken for this one's.
            const auto target =
                BitmapOver(BitmapInfo{kWidth, kHeight, BitmapType::kRaw, kWidth, nullptr},
                           std::vector<uint8_t>(kWidth * kHeight, kUntouched));
            DrawContext context;
            context.SetTarget(target.get());
            Region area;
            area.UniteBounds(clip);
            {
                // The drawing area lives only inside these braces and is gone before the pixels
                // are read back. With a null destination argument, the target is the one set on
                // the context.
                const DrawingArea drawing(context, area);
                DrawBitmapMasked(Point(0, 0), c.offset, *base, *overlay, 1.0, &context, nullptr);
            }
            for (int32_t y = 0; y < kHeight; ++y) {
                for (int32_t x = 0; x < kWidth; ++x) {
                    // Inside the clip the pixel must match the full picture, and outside it the
                    // fill must survive, so drawing too much fails as surely as drawing too
                    // little.
                    const uint8_t want = clip.Contains(Point(x, y)) ? c.rows[y][x] : kUntouched;
                    EXPECT_EQ(target->GetPixel(Point(x, y)), want) << x << "," << y;
                }
            }
        }
    }
}

TEST(DrawBitmapMaskedTest, OnlyRunLengthOverRawKeyedOrRunLengthIsDrawn) {
    const std::vector<uint8_t> overlay_codes = RunLengthWriter().Run(2, 9).End().Bytes();
    auto bitmap = [](BitmapType type, const std::vector<uint8_t>& bytes) {
        // The same record serves every coding: 2 x 1 pixels with a stride of 4, which is why the
        // raw rows hold four bytes.
        return BitmapOver(BitmapInfo{2, 1, type, 4, nullptr}, bytes);
    };
    const std::vector<uint8_t> rows = {5, 5, 5, 5};
    struct Case {
        BitmapType base;
        BitmapType overlay;
        bool draws;
    };
    // The overlay has to be plain run-length: the additive coding is turned down even though its
    // bytes are the same codes. Among the bases, blocks and additive rows are refused.
    const Case cases[] = {
        {BitmapType::kRaw, BitmapType::kRunLength, true},        {BitmapType::kKeyed, BitmapType::kRunLength, true},
        {BitmapType::kRunLength, BitmapType::kRunLength, true},  {BitmapType::kBlocks, BitmapType::kRunLength, false},
        {BitmapType::kAddRaw, BitmapType::kRunLength, false},    {BitmapType::kRaw, BitmapType::kRaw, false},
        {BitmapType::kRaw, BitmapType::kAddRunLength, false},
    };
    for (const Case& c : cases) {
        // The bytes have to suit the coding, so a run-length base gets a stream and the other
        // bases get plain rows.
        const auto base = bitmap(c.base, c.base == BitmapType::kRunLength ? overlay_codes : rows);
        const auto overlay = bitmap(c.overlay, c.overlay == BitmapType::kRaw ? rows : overlay_codes);
        auto destination = bitmap(BitmapType::kRaw, {0, 0, 0, 0});
        // With a destination bitmap and no context, an opacity of 0.0 is not expected to suppress
        // the draw: the accepted pairs still have to show the overlay.
        DrawBitmapMasked(Point(0, 0), Point(0, 0), *base, *overlay, 0.0, nullptr, destination.get());
        // An accepted pair leaves the overlay's 9 in the first pixel, and a refused one leaves the
        // 0 the destination began with. The casts to int let the codings print as numbers when a
        // case fails.
        EXPECT_EQ(destination->GetPixel(Point(0, 0)), c.draws ? 9 : 0) << int(c.base) << " " << int(c.overlay);
    }
}

}  // namespace
}  // namespace vardo
