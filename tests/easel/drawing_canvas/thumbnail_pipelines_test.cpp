// The thumbnails the screens make through the drawing-canvas proxy, end to
// end on the easel test stage, exactly as the screens make them: a picture
// file made by the builders is loaded into a canvas, drawn into the
// drawing, swept by the selection tool over the whole canvas and scaled,
// and the drawing canvas is drawn into the thumbnail's canvas. The track
// editor halves and quarters 512 x 384; the garage quarters without a
// clear; the press room halves 356 x 260 and remaps the marquee's colour
// away, before and after the easel ends. The frames after each stage
// refresh are checked by their golden hashes, and the thumbnails pixel by
// pixel against the picture's tiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "easel/drawing_canvas/drawing_canvas_proxy.h"
#include "easel/manager/easel_manager.h"
#include "easel/picture_files/picture_file_service.h"
#include "tests/easel/easel_test_stage.h"
#include "tests/support/golden_frames.h"
#include "tests/support/picture_file_builder.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

using test_support::ExpectGoldenFrame;
using test_support::GoldenFrame;
using test_support::PixelsOf;
using test_support::StageCanvas;

constexpr uint8_t kMarquee = 254;
constexpr uint8_t kBackdropColour = 3;

// The source pictures: tiles of 16 x 16 in colours 10 to 49 (neither 0 nor
// the easel's 254), the pattern moved by `shift` tiles.
uint8_t Tile(int32_t x, int32_t y, int32_t shift = 0) {
    return static_cast<uint8_t>(10 + (x / 16 + 3 * (y / 16) + shift) % 40);
}

PixelGrid Tiles(int32_t width, int32_t height, int32_t shift = 0) {
    PixelGrid grid(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) grid.At(x, y) = Tile(x, y, shift);
    }
    return grid;
}

// The drawing canvas after the sweep and the scale by 1 / n: the marquee
// around the thumbnail at `at`, each thumbnail pixel its block's tile.
struct Thumbnail {
    Point at;
    Size size;
    int32_t n;
    int32_t shift = 0;

    bool OnMarquee(int32_t x, int32_t y) const {
        const int32_t right = at.x + size.width;
        const int32_t bottom = at.y + size.height;
        return ((y == at.y || y == bottom) && x >= at.x && x <= right) ||
               ((x == at.x || x == right) && y >= at.y && y <= bottom);
    }
    // The colour of the drawing canvas at (x, y), inside the marquee.
    uint8_t At(int32_t x, int32_t y) const {
        if (OnMarquee(x, y)) return kMarquee;
        return Tile(n * (x - at.x), n * (y - at.y), shift);
    }
    // The pixels of a canvas of the size that drew the drawing canvas at
    // -origin: all of it inside the marquee.
    std::vector<uint8_t> Seen(Point origin, Size canvas) const {
        std::vector<uint8_t> pixels;
        for (int32_t y = 0; y < canvas.height; ++y) {
            for (int32_t x = 0; x < canvas.width; ++x) pixels.push_back(At(origin.x + x, origin.y + y));
        }
        return pixels;
    }
};

class ThumbnailPipelinesTest : public test_support::EaselTestStage {
protected:
    void BootWithBackdrop(std::vector<StageCanvas> canvases) {
        canvases.insert(canvases.begin(), StageCanvas{"cvs_backdrop", kWholeStage, true, true, 100});
        BootStage(canvases);
        CanvasProxy backdrop("cvs_backdrop", nullptr, nullptr);
        backdrop.Fill(kBackdropColour);
    }
    // A picture file of the tiles; run-length coded or raw rows.
    std::string WritePicture(const char* name, Size size, bool run_length, int32_t shift = 0) {
        const PixelGrid grid = Tiles(size.width, size.height, shift);
        const std::vector<uint8_t> file =
            run_length ? PictureFileBuilder()
                             .Record(PictureWords::Plain(static_cast<uint16_t>(size.width),
                                                         static_cast<uint16_t>(size.height),
                                                         static_cast<uint16_t>(RowStride(size.width)), 1))
                             .Data(EncodeRunLength(grid))
                             .Build()
                       : RawPictureFile(grid, RowStride(size.width));
        root.Write(std::string("drive_c/pictures/") + name, std::string(file.begin(), file.end()));
        return std::string("C:\\pictures\\") + name;
    }
    // Every pixel of the drawing canvas inside the marquee, and the marquee.
    void ExpectThumbnail(const char* canvas, const Thumbnail& thumbnail) {
        const Bitmap& picture = *Canvas(canvas).Picture();
        for (int32_t y = thumbnail.at.y; y <= thumbnail.at.y + thumbnail.size.height; ++y) {
            for (int32_t x = thumbnail.at.x; x <= thumbnail.at.x + thumbnail.size.width; ++x) {
                ASSERT_EQ(picture.Pixels()[y * picture.Info().stride + x], thumbnail.At(x, y)) << x << "," << y;
            }
        }
    }
    const platform::RecordedFrame& Shown() { return Refresh(); }

    PictureFileService files_;
};

// ---- The track editor: the whole grid halved, then quartered ----

class TrackEditorThumbnailsTest : public ThumbnailPipelinesTest {
protected:
    static constexpr Size kDrawing{512, 384};
    static constexpr Thumbnail kHalf{Point(127, 95), Size(256, 192), 2};
    static constexpr Thumbnail kQuarter{Point(191, 143), Size(128, 96), 4};

    TrackEditorThumbnailsTest() {
        BootWithBackdrop({{"cvs_8x13_TrackCanvas", Rect(Point(0, 0), kDrawing), false, true, 50},
              {"cvs_8x13_TempCanvas", Rect(Point(0, 0), kDrawing), true, true, 20},
              {"cvs_8x13_SaveDoubleCanvas", Rect(384, 288, 256, 192), true, true, 1},
              {"cvs_8x13_SaveCanvas", Rect(512, 0, 128, 96), true, true, 1}});
        track_.emplace("cvs_8x13_TrackCanvas", nullptr, nullptr);
        temp_.emplace("cvs_8x13_TempCanvas", nullptr, nullptr);
        double_.emplace("cvs_8x13_SaveDoubleCanvas", nullptr, nullptr);
        save_.emplace("cvs_8x13_SaveCanvas", nullptr, nullptr);
        EXPECT_TRUE(track_->LoadPicture(WritePicture("track.map", kDrawing, true)));
    }


    // The editor's steps: start, clear, draw the grid, select, sweep, scale, end;
    // then the thumbnail's canvas filled with 0 takes the drawing canvas.
    void MakeThumbnail(int32_t factor, CanvasProxy& into, Point at) {
        temp_->EaselInit(254, 254);
        temp_->Clear();
        temp_->DrawCanvasAt(0, 0, &*track_);
        temp_->SetTool(14);
        temp_->SweepWholeCanvas();
        temp_->Scale(factor);
        ExpectThumbnail("cvs_8x13_TempCanvas", factor == -2 ? kHalf : kQuarter);
        temp_->EaselTerminate();
        EXPECT_EQ(CurrentEaselManager(), nullptr) << "no manager or drawing is left";
        into.Fill(0);
        into.DrawActor(at.x, at.y, &*temp_);
    }
    std::vector<uint8_t> Pixels(const char* canvas) { return PixelsOf(*Canvas(canvas).Picture()); }

    // Bound once the stage is there.
    std::optional<CanvasProxy> track_;
    std::optional<DrawingCanvasProxy> temp_;
    std::optional<CanvasProxy> double_;
    std::optional<CanvasProxy> save_;
};

TEST_F(TrackEditorThumbnailsTest, TheGridIsHalvedAndThenQuarteredIntoTheSaveCanvases) {
    MakeThumbnail(-2, *double_, Point(-128, -96));
    ExpectGoldenFrame(Shown(), {"half", 0xcf768ad379cb67f0ull});
    EXPECT_EQ(Pixels("cvs_8x13_SaveDoubleCanvas"), kHalf.Seen(Point(128, 96), Size(256, 192)));

    MakeThumbnail(-4, *save_, Point(-192, -144));
    ExpectGoldenFrame(Shown(), {"half and quarter", 0xdf4eeacf175d67acull});
    EXPECT_EQ(Pixels("cvs_8x13_SaveCanvas"), kQuarter.Seen(Point(192, 144), Size(128, 96)))
        << "as the quarter alone makes it";
    EXPECT_EQ(Pixels("cvs_8x13_SaveDoubleCanvas"), kHalf.Seen(Point(128, 96), Size(256, 192)));
}

TEST_F(TrackEditorThumbnailsTest, TheQuarterAloneIsTheQuarterMadeAfterTheHalf) {
    MakeThumbnail(-4, *save_, Point(-192, -144));
    ExpectGoldenFrame(Shown(), {"quarter", 0x45442713876f8d10ull});
    EXPECT_EQ(Pixels("cvs_8x13_SaveCanvas"), kQuarter.Seen(Point(192, 144), Size(128, 96)));
}

// ---- The garage: each monitor slot quartered, without a clear ----

TEST_F(ThumbnailPipelinesTest, EachGarageMonitorSlotGetsItsCarQuartered) {
    constexpr Size kSlot(128, 96);
    BootWithBackdrop({{"cvs_8x21_TempCanvas", Rect(Point(0, 0), kSlot), false, true, 50},
          {"cvs_8x21_MonitorCanvas0", Rect(Point(40, 40), kSlot), true, true, 10},
          {"cvs_8x21_MonitorCanvas1", Rect(Point(200, 40), kSlot), true, true, 10}});
    CanvasProxy temp("cvs_8x21_TempCanvas", nullptr, nullptr);
    for (int32_t slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        const std::string name = "cvs_8x21_MonitorCanvas" + std::to_string(slot);
        DrawingCanvasProxy monitor(name, nullptr, nullptr);
        temp.Fill(254);
        ASSERT_TRUE(temp.LoadPicture(WritePicture(slot == 0 ? "car0.msp" : "car1.msp", kSlot, false, 7 * slot)));
        monitor.EaselInit(254, 254);
        monitor.SetTool(14);
        monitor.DrawCanvasAt(0, 0, &temp);
        monitor.SweepWholeCanvas();
        monitor.Scale(-4);
        monitor.EaselTerminate();
        EXPECT_EQ(CurrentEaselManager(), nullptr);
        ExpectThumbnail(name.c_str(), Thumbnail{Point(47, 35), Size(32, 24), 4, 7 * slot});
        const Bitmap& shown = *Canvas(name).Picture();
        EXPECT_EQ(shown.Pixels()[10 * shown.Info().stride + 10], 254) << "the swept area's background";
    }
    ExpectGoldenFrame(Shown(), {"two monitor slots", 0x4ed418a730f28e54ull});
}

// ---- The press room: the car halved, shown and printed ----

class PressRoomThumbnailTest : public ThumbnailPipelinesTest {
protected:
    static constexpr Size kFull{356, 260};
    static constexpr Size kHalfSize{178, 130};
    static constexpr Thumbnail kHalf{Point(88, 64), Size(178, 130), 2};

    PressRoomThumbnailTest() {
        BootWithBackdrop({{"cvs_8x41_FullCanvas", Rect(Point(0, 0), kFull), false, true, 50},
              {"cvs_8x41_FullDrawingCanvas", Rect(Point(0, 0), kFull), true, true, 20},
              {"cvs_8x41_HalfRacerCanvas", Rect(Point(420, 20), kHalfSize), true, true, 1},
              {"cvs_8x41_HalfRacerPrintCanvas", Rect(Point(420, 240), kHalfSize), true, true, 1}});
        full_.emplace("cvs_8x41_FullCanvas", nullptr, nullptr);
        drawing_.emplace("cvs_8x41_FullDrawingCanvas", nullptr, nullptr);
        half_.emplace("cvs_8x41_HalfRacerCanvas", nullptr, nullptr);
        print_.emplace("cvs_8x41_HalfRacerPrintCanvas", nullptr, nullptr);
        EXPECT_TRUE(full_->LoadPicture(WritePicture("car.msp", kFull, false)));
    }

    std::optional<CanvasProxy> full_;
    std::optional<DrawingCanvasProxy> drawing_;
    std::optional<CanvasProxy> half_;
    std::optional<CanvasProxy> print_;
};

TEST_F(PressRoomThumbnailTest, TheCarIsHalvedAndItsMarqueeRemappedAwayBeforeAndAfterTheEaselEnds) {
    drawing_->EaselInit(254, 254);
    drawing_->SetTool(14);
    drawing_->Clear();
    drawing_->DrawCanvasAt(0, 0, &*full_);
    drawing_->SweepWholeCanvas();
    drawing_->Scale(-2);
    ExpectThumbnail("cvs_8x41_FullDrawingCanvas", kHalf);
    half_->DrawActor(-88, -64, &*drawing_);
    half_->SetColourMapEntry(254, 0);
    drawing_->EaselTerminate();
    EXPECT_EQ(CurrentEaselManager(), nullptr);
    print_->DrawActor(-88, -64, &*drawing_);
    print_->SetColourMapEntry(254, 0);

    const std::vector<uint8_t> expected = kHalf.Seen(Point(88, 64), kHalfSize);
    EXPECT_EQ(expected[0], kMarquee) << "the half canvas starts on the marquee";
    EXPECT_EQ(PixelsOf(*Canvas("cvs_8x41_HalfRacerCanvas").Picture()), expected);
    EXPECT_EQ(PixelsOf(*Canvas("cvs_8x41_HalfRacerPrintCanvas").Picture()), expected)
        << "the drawing canvas keeps its last render";

    const platform::RecordedFrame& frame = Shown();
    ExpectGoldenFrame(frame, {"halved car, shown and printed", 0xaa24d03c77d35cc2ull});
    for (const int32_t top : {20, 240}) {
        EXPECT_EQ(frame.IndexAt(420, top), kBackdropColour) << "the marquee remapped to 0 shows the backdrop";
        EXPECT_EQ(frame.IndexAt(420 + 5, top), kBackdropColour);
        EXPECT_EQ(frame.IndexAt(420, top + 5), kBackdropColour);
        EXPECT_EQ(frame.IndexAt(420 + 1, top + 1), Tile(2, 2));
        EXPECT_EQ(frame.IndexAt(420 + 100, top + 70), Tile(200, 140));
    }
}

TEST_F(PressRoomThumbnailTest, AnInactiveProxyDrawsAsThePlainCanvasDraw) {
    drawing_->DrawCanvasAt(0, 0, &*full_);
    EXPECT_EQ(CurrentEaselManager(), nullptr);
    EXPECT_EQ(PixelsOf(*Canvas("cvs_8x41_FullDrawingCanvas").Picture()), Tiles(kFull.width, kFull.height).pixels);
    // Nothing without a proxy.
    drawing_->DrawCanvasAt(0, 0, nullptr);
}

// ---- Which draws go into the drawing ----

class DrawingPathTest : public ThumbnailPipelinesTest {
protected:
    static constexpr Size kSize{64, 48};

    DrawingPathTest() {
        BootWithBackdrop({{"cvs_source", Rect(Point(0, 0), kSize), false},
                          {"cvs_a", Rect(Point(10, 10), kSize)},
                          {"cvs_b", Rect(Point(100, 10), kSize)},
                          {"cvs_c", Rect(200, 10, 40, 30)}});
        source_.emplace("cvs_source", nullptr, nullptr);
        EXPECT_TRUE(source_->LoadPicture(WritePicture("source.pic", kSize, false)));
    }
    bool OverlayEmpty() const {
        const std::vector<uint8_t> overlay = PixelsOf(CurrentEaselManager()->Document()->Overlay());
        return overlay == std::vector<uint8_t>(overlay.size(), 0);
    }

    std::optional<CanvasProxy> source_;
};

TEST_F(DrawingPathTest, OnlyTheActiveProxyWhoseCanvasHasTheDrawingsSizeDrawsIntoTheDrawing) {
    DrawingCanvasProxy a("cvs_a", nullptr, nullptr);
    DrawingCanvasProxy b("cvs_b", nullptr, nullptr);
    DrawingCanvasProxy c("cvs_c", nullptr, nullptr);
    a.EaselInit(254, 254);
    ASSERT_NE(CurrentEaselManager(), nullptr);
    ASSERT_EQ(CurrentEaselManager()->Document()->PageSize(), kSize);

    b.DrawCanvasAt(0, 0, &*source_);
    EXPECT_TRUE(OverlayEmpty()) << "an inactive proxy draws plainly";
    EXPECT_EQ(PixelsOf(*Canvas("cvs_b").Picture()), Tiles(kSize.width, kSize.height).pixels);

    // Active too (its start found the easel open), but of another size.
    c.EaselInit(254, 254);
    EXPECT_TRUE(c.IsEaselActive());
    c.DrawCanvasAt(0, 0, &*source_);
    EXPECT_TRUE(OverlayEmpty()) << "a canvas of another size draws plainly";
    EXPECT_EQ(Canvas("cvs_c").Picture()->Pixels()[0], Tile(0, 0));

    a.DrawCanvasAt(0, 0, &*source_);
    EXPECT_EQ(PixelsOf(CurrentEaselManager()->Document()->Overlay()), Tiles(kSize.width, kSize.height).pixels)
        << "pending in the drawing";
    EXPECT_EQ(PixelsOf(*Canvas("cvs_a").Picture()), Tiles(kSize.width, kSize.height).pixels) << "and shown";
    a.EaselTerminate();
}

TEST_F(DrawingPathTest, AnActiveProxyThatGoesEndsTheEaselSoTheNextStartOpensADrawing) {
    {
        DrawingCanvasProxy forgotten("cvs_a", nullptr, nullptr);
        forgotten.EaselInit(254, 254);
        forgotten.DrawCanvasAt(0, 0, &*source_);
        ASSERT_NE(CurrentEaselManager(), nullptr);
    }
    EXPECT_EQ(CurrentEaselManager(), nullptr) << "no drawing is left behind";

    DrawingCanvasProxy next("cvs_b", nullptr, nullptr);
    next.EaselInit(2, 2);
    ASSERT_NE(CurrentEaselManager(), nullptr);
    ASSERT_NE(CurrentEaselManager()->Document(), nullptr);
    next.DrawCanvasAt(0, 0, &*source_);
    EXPECT_EQ(PixelsOf(*Canvas("cvs_b").Picture()), Tiles(kSize.width, kSize.height).pixels);
    EXPECT_FALSE(OverlayEmpty());
}

}  // namespace
}  // namespace vardo
