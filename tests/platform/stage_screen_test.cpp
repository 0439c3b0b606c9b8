/*
 * Checks an in-memory 640 by 480 stage of palette indices, from drawing on it to showing it in a
 * window. Frames with a computable value at each pixel are copied, filled or scrolled into a
 * picture, and the returned areas and the pixels around their edges are checked. On a screen,
 * copies and palette calls leave a pending change, which a present records as a frame with a hash
 * and then clears. The remaining tests cover the arithmetic between window and stage points and
 * the conversion of indices into display pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless_stage_screen.h"
#include "platform/screen_colours.h"
#include "platform/stage_letterbox.h"

namespace vardo::platform {
namespace {

// A frame of the stage's size whose pixel (x, y) holds (x + 3y) mod 256,
// stored bottom-up as device-independent bitmaps are.
struct BottomUpFrame {
    static constexpr int kStride = kStageWidth;
    std::vector<uint8_t> memory = std::vector<uint8_t>(static_cast<size_t>(kStride) * kStageHeight);

    BottomUpFrame() {
        for (int y = 0; y < kStageHeight; ++y) {
            for (int x = 0; x < kStageWidth; ++x) {
                memory[static_cast<size_t>(kStageHeight - 1 - y) * kStride + x] = Expected(x, y);
            }
        }
    }
    // The cast keeps the low eight bits: (639, 479) gives 639 + 1437 = 2076, stored as 28.
    static uint8_t Expected(int x, int y) { return static_cast<uint8_t>(x + 3 * y); }
    StageFrameView View() const {
        // The view starts at the last stored row, which is the picture's top row, and steps back
        // 640 bytes for each row down. It points into memory, so the frame must outlive it.
        return {memory.data() + static_cast<size_t>(kStageHeight - 1) * kStride, -kStride, kStageWidth, kStageHeight};
    }
};

DevicePalette Greys() {
    DevicePalette palette;
    for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    return palette;
}

TEST(HeadlessStageScreenTest, CopiesFramesUpsideDownOrNotAndRecordsWhatItPresents) {
    HeadlessStageScreen screen(true);
    screen.SetPalette(Greys());
    const BottomUpFrame frame;
    screen.CopyFrame(frame.View(), kWholeStage);
    EXPECT_TRUE(screen.HasChanges());
    screen.PresentIfChanged();
    screen.PresentIfChanged();  // nothing changed since: coalesced away

    ASSERT_EQ(screen.Frames().size(), 1u);
    ASSERT_EQ(screen.PresentedHashes().size(), 1u);
    const RecordedFrame& shown = screen.Frames().back();
    EXPECT_EQ(shown.changed, kWholeStage);
    EXPECT_TRUE(shown.palette_changed);
    EXPECT_EQ(shown.hash, screen.PresentedHashes().back());
    EXPECT_EQ(shown.hash, ScreenHash(screen.Picture(), screen.Palette()));
    for (const StagePoint p : {StagePoint{0, 0}, StagePoint{639, 0}, StagePoint{0, 479}, StagePoint{639, 479},
                               StagePoint{100, 200}}) {
        EXPECT_EQ(shown.IndexAt(p.x, p.y), BottomUpFrame::Expected(p.x, p.y)) << p.x << "," << p.y;
    }
    const uint8_t grey = BottomUpFrame::Expected(10, 20);
    EXPECT_EQ(shown.ColourAt(10, 20), (DeviceColour{grey, grey, grey}));

    // A forced present records even without a change; the hash is the same.
    screen.Present();
    ASSERT_EQ(screen.PresentedHashes().size(), 2u);
    EXPECT_EQ(screen.PresentedHashes()[1], screen.PresentedHashes()[0]);
    // The first present used up the pending changes, so this frame reports an empty area and no
    // palette change.
    EXPECT_TRUE(screen.Frames().back().changed.IsEmpty());
    EXPECT_FALSE(screen.Frames().back().palette_changed);

    // The hash follows the palette as well as the picture.
    DevicePalette other = Greys();
    // No pixel is copied after this, so the present below happens for the palette alone; had it
    // been skipped, back() would still be the earlier hash.
    other[200] = {1, 2, 3};
    screen.SetPalette(other);
    screen.PresentIfChanged();
    EXPECT_NE(screen.PresentedHashes().back(), screen.PresentedHashes()[0]);
}

TEST(HeadlessStageScreenTest, CopyFrameTakesOnlyPixelsOfBothFrameAndStage) {
    HeadlessStageScreen screen;
    const BottomUpFrame frame;
    // Reaches past the stage's right and bottom edges.
    screen.CopyFrame(frame.View(), {600, 470, 100, 100});
    EXPECT_EQ(screen.IndexAt(600, 470), BottomUpFrame::Expected(600, 470));
    EXPECT_EQ(screen.IndexAt(639, 479), BottomUpFrame::Expected(639, 479));
    EXPECT_EQ(screen.IndexAt(599, 470), 0) << "outside the area stays as it was";
    EXPECT_EQ(screen.IndexAt(600, 469), 0);

    // A frame smaller than the stage: only its own pixels are read.
    const std::vector<uint8_t> small(4 * 2, 7);
    StagePicture picture;
    EXPECT_EQ(picture.CopyFrom(StageFrameView{small.data(), 4, 4, 2}, {0, 0}, kWholeStage), (StageArea{0, 0, 4, 2}));
    EXPECT_EQ(picture.At(3, 1), 7);
    EXPECT_EQ(picture.At(4, 1), 0);

    // From another place of the frame: frame (10, 20) lands on (300, 5); the
    // frame's rows above 0 do not exist.
    EXPECT_EQ(picture.CopyFrom(frame.View(), {10, 20}, {300, 5, 50, 50}), (StageArea{300, 5, 50, 50}));
    EXPECT_EQ(picture.At(300, 5), BottomUpFrame::Expected(10, 20));
    EXPECT_EQ(picture.At(349, 54), BottomUpFrame::Expected(59, 69));
    // Frame rows -10 to -1 are missing, so the first ten target rows are skipped: 100 + 10 = 110,
    // with 30 - 10 = 20 rows left.
    EXPECT_EQ(picture.CopyFrom(frame.View(), {0, -10}, {0, 100, 5, 30}), (StageArea{0, 110, 5, 20}));

    // Areas that miss the stage, and a frame with no pixels, copy nothing.
    for (const StageArea& area : {StageArea{-50, -50, 50, 50}, StageArea{640, 0, 10, 10}, StageArea{0, 0, 0, 5},
                                  StageArea{0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFFF, 0x7FFFFFFF}}) {
        // The first area ends at 0, which is exclusive, and the second starts one past the last
        // column. The last one's x + width does not fit in 32 bits, so the cut must not overflow.
        EXPECT_TRUE(picture.CopyFrom(frame.View(), {area.x, area.y}, area).IsEmpty());
    }
    EXPECT_TRUE(picture.CopyFrom(StageFrameView{}, {0, 0}, kWholeStage).IsEmpty());
    EXPECT_TRUE(picture.CopyFrom(frame.View(), {INT32_MIN, INT32_MAX}, kWholeStage).IsEmpty());
}

TEST(HeadlessStageScreenTest, CopyFrameThroughAClipTakesOnlyTheSpans) {
    StagePicture picture;
    const std::vector<uint8_t> nines(static_cast<size_t>(kStageWidth) * kStageHeight, 9);
    const StageFrameView frame{nines.data(), kStageWidth, kStageWidth, kStageHeight};
    // A span is a row, a left column and an exclusive right column. Rows -1 and 480 lie off the
    // stage, and 7 to 7 is empty.
    const ScreenSpan clip[] = {{10, 5, 8}, {11, 0, 700}, {-1, 0, 10}, {480, 0, 10}, {12, 7, 7}};
    // Row 10 gets columns 6 and 7, since the target starts at 6; row 11 gets 6 to 105. The result
    // is the box around both, including pixels that were not written.
    EXPECT_EQ(picture.CopyFrom(frame, {0, 0}, {6, 0, 100, 100}, clip), (StageArea{6, 10, 100, 2}));
    EXPECT_EQ(picture.At(5, 10), 0);
    EXPECT_EQ(picture.At(6, 10), 9);
    EXPECT_EQ(picture.At(7, 10), 9);
    EXPECT_EQ(picture.At(8, 10), 0);
    EXPECT_EQ(picture.At(105, 11), 9);
    EXPECT_EQ(picture.At(106, 11), 0) << "the clip does not widen the target";
    EXPECT_EQ(picture.At(7, 12), 0);
    // An empty clip lets nothing through; it does not mean the same as passing no clip.
    EXPECT_TRUE(picture.CopyFrom(frame, {0, 0}, kWholeStage, std::span<const ScreenSpan>()).IsEmpty());
}

TEST(StagePictureTest, FillsRectanglesAndSpansOnTheStageOnly) {
    StagePicture picture;
    EXPECT_EQ(picture.Fill({630, -5, 20, 10}, 4), (StageArea{630, 0, 10, 5}));
    EXPECT_EQ(picture.At(639, 4), 4);
    EXPECT_EQ(picture.At(629, 4), 0);
    EXPECT_EQ(picture.At(639, 5), 0);
    EXPECT_TRUE(picture.Fill({0, 0, -3, 10}, 4).IsEmpty());

    const ScreenSpan spans[] = {{3, -10, 2}, {6, 638, 900}, {-1, 0, 640}, {500, 0, 640}, {5, 9, 3}};
    // The box spans row 3, where columns 0 and 1 are filled, to row 6, where 638 and 639 are. Rows
    // 4 and 5 lie in it unfilled.
    EXPECT_EQ(picture.FillSpans(spans, 6), (StageArea{0, 3, 640, 4}));
    EXPECT_EQ(picture.At(0, 3), 6);
    EXPECT_EQ(picture.At(1, 3), 6);
    EXPECT_EQ(picture.At(2, 3), 0);
    EXPECT_EQ(picture.At(638, 6), 6);
    EXPECT_EQ(picture.At(637, 6), 0);
    EXPECT_EQ(picture.At(9, 5), 0) << "a span that runs backwards is empty";
}

// A picture whose pixel (x, y) holds (x + 7y) mod 251, for checking moves.
StagePicture Numbered() {
    StagePicture picture;
    std::vector<uint8_t> pixels(static_cast<size_t>(kStageWidth) * kStageHeight);
    for (int y = 0; y < kStageHeight; ++y) {
        // A move by (dx, dy) changes a pixel's value unless dx + 7dy is a multiple of 251. No
        // nonzero shift that keeps pixels below is one, so a skipped move shows up.
        for (int x = 0; x < kStageWidth; ++x) pixels[static_cast<size_t>(y) * kStageWidth + x] = (x + 7 * y) % 251;
    }
    picture.CopyFrom({pixels.data(), kStageWidth, kStageWidth, kStageHeight}, {0, 0}, kWholeStage);
    return picture;
}

TEST(StagePictureTest, ScrollMovesTheAreasContentCutToTheArea) {
    const StageArea area{100, 50, 40, 30};
    struct Case {
        int dx, dy;
    };
    // (-39, 29) still keeps one pixel: (139, 50) lands on (100, 79). (40, 0) and (0, -30) push
    // everything out of the area.
    for (const Case c : {Case{-5, 0}, Case{5, 0}, Case{0, -3}, Case{0, 3}, Case{7, -2}, Case{-39, 29}, Case{40, 0},
                         Case{0, -30}, Case{0, 0}, Case{INT32_MIN, INT32_MAX}}) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        const StagePicture before = Numbered();
        StagePicture picture = Numbered();
        picture.Scroll(area, c.dx, c.dy);
        for (int y = 0; y < kStageHeight; ++y) {
            for (int x = 0; x < kStageWidth; ++x) {
                const bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
                // Done in 64 bits because x - INT32_MIN does not fit in an int.
                const int64_t sx = int64_t{x} - c.dx;
                const int64_t sy = int64_t{y} - c.dy;
                const bool from_inside =
                    sx >= area.x && sx < area.x + area.width && sy >= area.y && sy < area.y + area.height;
                // A pixel takes a moved value only if both it and its source lie in the area. The
                // strip that the move uncovers keeps its old pixels.
                const uint8_t expected = inside && from_inside ? before.At(static_cast<int>(sx), static_cast<int>(sy))
                                                               : before.At(x, y);
                ASSERT_EQ(picture.At(x, y), expected) << x << "," << y;
            }
        }
    }
    // An area that reaches past the stage moves only what is on the stage.
    StagePicture picture = Numbered();
    const StagePicture before = Numbered();
    // The area is first cut to columns 600 to 639. Moving left by 10 then leaves 30 columns with a
    // source, and the result names those written columns.
    EXPECT_EQ(picture.Scroll({600, 0, 100, 10}, -10, 0), (StageArea{600, 0, 30, 10}));
    EXPECT_EQ(picture.At(600, 0), before.At(610, 0));
    EXPECT_EQ(picture.At(629, 0), before.At(639, 0));
    EXPECT_EQ(picture.At(630, 0), before.At(630, 0));
}

TEST(StageScreenTest, PaletteEntriesChangeOnlyTheirRange) {
    HeadlessStageScreen screen;
    const DeviceColour red{255, 0, 0};
    const std::vector<DeviceColour> reds(10, red);
    screen.SetPaletteEntries(250, reds);  // past 255 is dropped
    EXPECT_EQ(screen.Palette()[249], DeviceColour{});
    EXPECT_EQ(screen.Palette()[250], red);
    EXPECT_EQ(screen.Palette()[255], red);
    // Clears the pending change, so that HasChanges below answers only for the two calls in
    // between.
    screen.Present();
    // A start outside 0 to 255 drops the whole call, even from -1, where nine of the ten colours
    // would land on entries 0 to 8.
    screen.SetPaletteEntries(-1, reds);
    screen.SetPaletteEntries(256, reds);
    EXPECT_FALSE(screen.HasChanges());
}

TEST(StagePaletteTest, FromRedGreenBlueBytes) {
    std::array<uint8_t, 768> bytes{};
    // Entry i takes bytes 3i to 3i + 2, unscaled, so bytes 3 to 5 make entry 1 and byte 765 is the
    // red of entry 255.
    bytes[3] = 1;
    bytes[4] = 2;
    bytes[5] = 3;
    bytes[765] = 255;
    const DevicePalette palette = DevicePaletteFromBytes(bytes);
    EXPECT_EQ(palette[1], (DeviceColour{1, 2, 3}));
    EXPECT_EQ(palette[255], (DeviceColour{255, 0, 0}));
}

// A window size with the area the stage should take in it, and a window point with its stage
// point. Points on the bars map outside the stage and are not clamped.
struct LetterboxCase {
    int window_width, window_height;
    WindowArea stage;
    WindowPoint window;
    StagePoint expected;
};

TEST(StageLetterboxTest, WindowPointsToStagePoints) {
    // The expected points follow from taking the middle of the window pixel and rounding down. In
    // the 1920 wide window, column 0 gives (0 - 240 + 0.5) * 640 / 1440 = -106.4, hence -107. In
    // the 320 wide one, (0 + 0.5) * 2 = 1, so the corner pixel maps to (1, 1) and not to (0, 0).
    const LetterboxCase cases[] = {
        // Own size: one to one.
        {640, 480, {0, 0, 640, 480}, {0, 0}, {0, 0}},
        {640, 480, {0, 0, 640, 480}, {639, 479}, {639, 479}},
        {640, 480, {0, 0, 640, 480}, {640, 480}, {640, 480}},
        {640, 480, {0, 0, 640, 480}, {-1, -1}, {-1, -1}},
        // Same shape, twice the size.
        {1280, 960, {0, 0, 1280, 960}, {1279, 959}, {639, 479}},
        {1280, 960, {0, 0, 1280, 960}, {3, 2}, {1, 1}},
        // Wide desktop: bars left and right (1440 wide, 240 on each side).
        {1920, 1080, {240, 0, 1440, 1080}, {240, 0}, {0, 0}},
        {1920, 1080, {240, 0, 1440, 1080}, {239, 500}, {-1, 222}},
        {1920, 1080, {240, 0, 1440, 1080}, {0, 0}, {-107, 0}},
        {1920, 1080, {240, 0, 1440, 1080}, {1679, 1079}, {639, 479}},
        {1920, 1080, {240, 0, 1440, 1080}, {1680, 1079}, {640, 479}},
        {1920, 1080, {240, 0, 1440, 1080}, {960, 540}, {320, 240}},
        // Tall window: bars above and below (1280 wide makes 960 high).
        {1280, 1024, {0, 32, 1280, 960}, {0, 31}, {0, -1}},
        {1280, 1024, {0, 32, 1280, 960}, {0, 32}, {0, 0}},
        {1280, 1024, {0, 32, 1280, 960}, {1279, 991}, {639, 479}},
        {1280, 1024, {0, 32, 1280, 960}, {1279, 992}, {639, 480}},
        // Smaller than the stage: several stage pixels to a window pixel.
        {320, 240, {0, 0, 320, 240}, {319, 239}, {639, 479}},
        {320, 240, {0, 0, 320, 240}, {0, 0}, {1, 1}},
        // Minimised (no size): taken as the stage's own size.
        {0, 0, {0, 0, 640, 480}, {10, 10}, {10, 10}},
        // A sliver: the stage never shrinks to nothing.
        {1, 1000, {0, 499, 1, 1}, {0, 499}, {320, 240}},
    };
    for (const LetterboxCase& c : cases) {
        const StageLetterbox box(c.window_width, c.window_height);
        SCOPED_TRACE(::testing::Message() << c.window_width << "x" << c.window_height << " at " << c.window.x
                                          << "," << c.window.y);
        EXPECT_EQ(box.StageInWindow(), c.stage);
        EXPECT_EQ(box.WindowToStage(c.window), c.expected);
    }
}

TEST(StageLetterboxTest, WholeFactorsWhenTheWindowHoldsTheStage) {
    // 1920 / 640 is 3 but 1080 / 480 is 2.25, so the factor is 2 and the bars are (1920 - 1280) /
    // 2 = 320 and (1080 - 960) / 2 = 60.
    EXPECT_EQ(StageLetterbox(1920, 1080, true).StageInWindow(), (WindowArea{320, 60, 1280, 960}));
    EXPECT_EQ(StageLetterbox(1366, 768, true).StageInWindow(), (WindowArea{363, 144, 640, 480}));
    EXPECT_EQ(StageLetterbox(640, 480, true).StageInWindow(), (WindowArea{0, 0, 640, 480}));
    // Smaller than the stage: filled as without whole factors.
    EXPECT_EQ(StageLetterbox(320, 240, true).StageInWindow(), StageLetterbox(320, 240).StageInWindow());
    const StageLetterbox box(1920, 1080, true);
    EXPECT_EQ(box.WindowToStage({320, 60}), (StagePoint{0, 0}));
    EXPECT_EQ(box.WindowToStage({1599, 1019}), (StagePoint{639, 479}));
    EXPECT_EQ(box.WindowToStage(box.StageToWindow({17, 401})), (StagePoint{17, 401}));
}

TEST(ScreenColourTableTest, ConvertsAnAreaIntoTheDisplaysPixelLayout) {
    // Red in the low byte, no alpha (a format such as XBGR).
    ScreenColourTable table(PixelLayout{0, 8, 16, 0});
    DevicePalette palette{};
    palette[5] = {0x11, 0x22, 0x33};
    palette[6] = {0xAA, 0xBB, 0xCC};
    table.Rebuild(palette);
    EXPECT_EQ(table.Pixel(5), 0x332211u);

    StagePicture picture;
    picture.Fill({10, 20, 2, 1}, 5);
    picture.Fill({10, 21, 2, 1}, 6);
    uint32_t out[2][4] = {};
    // The output starts at the area's own corner, so out[0][0] is picture pixel (10, 20). The last
    // argument is the distance between output rows in bytes, here 16.
    table.Convert(picture, {10, 20, 2, 2}, out, sizeof(out[0]));
    EXPECT_EQ(out[0][0], 0x332211u);
    EXPECT_EQ(out[0][1], 0x332211u);
    EXPECT_EQ(out[0][2], 0u) << "only the area's width is written";
    EXPECT_EQ(out[1][0], 0xCCBBAAu);
    EXPECT_EQ(ScreenColourTable().Pixel(0), 0xFF000000u) << "ARGB by default, black before any palette";
}

TEST(StageLetterboxTest, StageToWindowComesBackWhenScaledUp) {
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{1280, 1024},
                               std::pair{1366, 768}, std::pair{800, 600}}) {
        const StageLetterbox box(w, h);
        for (const StagePoint p : {StagePoint{0, 0}, StagePoint{639, 479}, StagePoint{320, 240}, StagePoint{17, 401}}) {
            // This holds because a stage pixel is at least as large as a window pixel at these
            // sizes. At 800 by 600, column 17 has its middle at 17.5 * 1.25 = 21.9, so window
            // column 21, and 21.5 / 1.25 = 17.2 leads back to 17.
            EXPECT_EQ(box.WindowToStage(box.StageToWindow(p)), p) << w << "x" << h << " " << p.x << "," << p.y;
        }
    }
    // Stage pixel (0, 0) covers 2.25 window pixels from (240, 0); its middle is (241, 1).
    EXPECT_EQ(StageLetterbox(1920, 1080).StageToWindow({0, 0}), (WindowPoint{241, 1}));
}

}  // namespace
}  // namespace vardo::platform
