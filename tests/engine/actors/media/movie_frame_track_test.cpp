#include "engine/actors/media/movie_frame_track.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/actors/stage/stage_actor.h"
#include "engine/devices/pictures/draw_context.h"
#include "tests/support/deliver_chunk.h"
#include "tests/support/geometry_printers.h"
#include "tests/support/movie_builder.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

using test_support::DeliverChunk;
using test_support::FrameImageRecord;
using test_support::FrameImageSpec;
using test_support::FrameItemSpec;
using test_support::FrameItemsRecord;

constexpr auto kBE = ByteOrder::BigEndian;
constexpr int32_t kLayer = 5;
const Point kOrigin(10, 20);

// A stage that notes the rectangles invalidated in it.
class RecordingStage final : public StageActor {
public:
    explicit RecordingStage(uint16_t id) : StageActor(id, nullptr) {}
    void InvalidateRect(const Rect& rect) override { rects.push_back(rect); }
    std::vector<Rect> rects;
};

// The movie as the track sees it: one layer (key 5) on a stage of its own.
class FakeMovie final : public MovieFrameTrack::Owner {
public:
    bool HasLayer(int32_t key) const override { return key == kLayer; }
    StageActor* LayerStage(int32_t key) override { return key == kLayer ? &layer_stage : &movie_stage; }
    Point Origin() const override { return kOrigin; }
    void RefreshBounds() override { ++refreshes; }

    RecordingStage movie_stage{50};
    RecordingStage layer_stage{51};
    int refreshes = 0;
};

FrameImageSpec Solid(int32_t id, int32_t expiry, uint8_t colour, int32_t width = 2, int32_t height = 2) {
    return test_support::SolidFrameImage(id, expiry, colour, width, height);
}

class FrameTrackTest : public ::testing::Test {
protected:
    void Image(const FrameImageSpec& image) { ASSERT_TRUE(DeliverChunk(track, FrameImageRecord(kBE, image), kBE)); }
    void Items(const std::vector<FrameItemSpec>& items) {
        ASSERT_TRUE(DeliverChunk(track, FrameItemsRecord(kBE, items), kBE));
    }
    // The layer's shown items drawn at (0, 0) into an 8 x 8 picture of colour 0.
    PixelGrid Drawn(int32_t layer = 0) {
        const BitmapInfo info{8, 8, BitmapType::kRaw, 8, nullptr};
        MemoryBitmap target(info, std::make_unique<PixelBuffer>(64, 0));
        DrawContext context;
        context.SetTarget(&target);
        {
            DrawingLevel level(context, Rect(0, 0, 8, 8));
            track.Draw(context, 1.0, Point(), layer);
        }
        PixelGrid grid(8, 8);
        std::copy(target.Pixels(), target.Pixels() + 64, grid.pixels.begin());
        return grid;
    }
    std::vector<int32_t> ImageIds() const {
        std::vector<int32_t> ids;
        for (const auto& image : track.Images()) ids.push_back(image->id);
        return ids;
    }
    std::vector<Rect>& Invalidated() { return movie.movie_stage.rects; }

    FakeMovie movie;
    MovieFrameTrack track{movie};
};

TEST_F(FrameTrackTest, ItemsAreDrawnByZAndEqualZByArrival) {
    Image(Solid(1, 0, 1));
    Image(Solid(2, 0, 2));
    Image(Solid(3, 0, 3, 1, 1));
    Items({{.start = 0, .end = 100, .z = 3, .image = 1}, {.start = 0, .end = 100, .z = 3, .image = 2}});
    Items({{.start = 0, .end = 100, .x = 1, .z = 9, .image = 3}, {.start = 0, .end = 100, .x = 1, .y = 1, .z = 1, .image = 3}});
    EXPECT_TRUE(track.Update(0));
    const PixelGrid drawn = Drawn();
    EXPECT_EQ(drawn.At(0, 0), 2);  // the later of equal z
    EXPECT_EQ(drawn.At(1, 0), 3);  // a higher z in front
    EXPECT_EQ(drawn.At(1, 1), 2);  // a lower z behind
    EXPECT_EQ(drawn.At(2, 0), 0);
    EXPECT_EQ(track.GetBounds(kOrigin), Rect(10, 20, 2, 2));
}

TEST_F(FrameTrackTest, ShowsAndHidesByTimeAndInvalidatesTheirAreasInTheirLayersStage) {
    Image(Solid(1, 0, 1));
    Items({{.start = 0, .end = 100, .x = 3, .y = 4, .image = 1},
           {.layer = kLayer, .start = 50, .end = 150, .image = 1},
           {.layer = 9, .start = 60, .end = 60, .image = 1}});
    EXPECT_EQ(track.Items().back()->layer, 0) << "a layer the movie does not have is the movie";
    EXPECT_FALSE(track.Update(-1)) << "before the first start";
    EXPECT_FALSE(track.ShowsSomething());
    EXPECT_TRUE(Invalidated().empty());

    EXPECT_TRUE(track.Update(0));
    EXPECT_EQ(Invalidated(), (std::vector<Rect>{Rect(13, 24, 2, 2)}));
    EXPECT_EQ(track.NextChange(), 50);
    // Nothing changes before the next change: the call returns at once.
    EXPECT_FALSE(track.Update(49));
    EXPECT_EQ(Invalidated().size(), 1u);

    EXPECT_TRUE(track.Update(60)) << "an item shown is a change, its image decoded already or not";
    EXPECT_EQ(movie.layer_stage.rects, (std::vector<Rect>{Rect(10, 20, 2, 2)}));
    EXPECT_EQ(Drawn(kLayer).At(0, 0), 1);
    EXPECT_EQ(Drawn(0).At(0, 0), 0) << "each layer draws its own items";
    EXPECT_TRUE(track.Update(100)) << "an item hidden too, its image still in use";
    EXPECT_EQ(Invalidated(), (std::vector<Rect>{Rect(13, 24, 2, 2), Rect(13, 24, 2, 2)}));
    // Start = end is never shown.
    for (int64_t t : {59, 60, 61}) {
        track.Update(t);
        for (const auto& item : track.Items()) EXPECT_FALSE(item->start == item->end && item->shown);
    }
    EXPECT_TRUE(track.Update(150));
    EXPECT_FALSE(track.ShowsSomething());
    EXPECT_TRUE(track.Items().empty());
    EXPECT_EQ(track.NextChange(), std::nullopt);
    EXPECT_FALSE(track.Update(100000));
}

TEST_F(FrameTrackTest, AStopKeepsHeldItemsAndImagesThatNeverExpire) {
    Image(Solid(1, 0, 1));
    Image(Solid(2, 500, 2));
    Image(Solid(3, 40, 3));
    Items({{.start = 0, .end = 100, .image = 1}, {.start = 0, .end = 100, .image = 2},
           {.start = 0, .end = 30, .y = 4, .image = 3, .held = 1}});
    track.Update(10);
    track.Update(200);
    EXPECT_EQ(track.Items().size(), 1u) << "a held item stays after its end";
    EXPECT_FALSE(track.ShowsSomething());

    track.Reset();
    // Image 2 expires and goes; image 3 expired too but the held item names it.
    EXPECT_EQ(ImageIds(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(track.Items().size(), 1u);

    // The replay brings only the items again.
    Items({{.start = 0, .end = 100, .x = 2, .image = 1}, {.start = 0, .end = 100, .x = 4, .image = 2}});
    track.RecomputeBounds();
    EXPECT_EQ(track.LastEnd(), 100);
    EXPECT_TRUE(track.Update(0));
    const PixelGrid drawn = Drawn();
    EXPECT_EQ(drawn.At(2, 0), 1);
    EXPECT_EQ(drawn.At(4, 0), 0) << "image 2 has gone: its item draws nothing";
    EXPECT_EQ(drawn.At(0, 4), 3) << "the held item shows again";
}

// An image stays while an item names it, whatever its expiry says.
TEST_F(FrameTrackTest, AnImageNamedByAnItemNotYetStartedSurvivesItsExpiry) {
    Image(Solid(1, 10, 7));
    Items({{.start = 100, .end = 200, .image = 1}});
    track.Update(50);
    track.Advance(60);
    track.Update(70);
    ASSERT_EQ(ImageIds(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(track.Update(100));
    EXPECT_EQ(Drawn().At(1, 1), 7);
    // Once no item names it, it goes at the next pass.
    track.Update(200);
    EXPECT_TRUE(track.Items().empty());
    Items({{.start = 300, .end = 400, .image = 99}});
    track.Update(250);
    EXPECT_TRUE(ImageIds().empty());
}

TEST_F(FrameTrackTest, ALateMovieDropsWhatExpiredWithoutShowingOrHiding) {
    Image(Solid(1, 20, 1));
    Image(Solid(2, 0, 2));
    Items({{.start = 0, .end = 50, .image = 1}, {.start = 50, .end = 100, .image = 2}});
    track.Advance(60);
    EXPECT_TRUE(Invalidated().empty());
    EXPECT_FALSE(track.ShowsSomething());
    ASSERT_EQ(track.Items().size(), 1u);
    EXPECT_EQ(ImageIds(), (std::vector<int32_t>{2}));
    EXPECT_EQ(track.NextChange(), 50);
    EXPECT_TRUE(track.Update(70));
    EXPECT_EQ(Drawn().At(0, 0), 2);
}

// The masked kinds draw the item's run-length picture over its mask, the
// mask at its offset: kind 2 through the mask as it is, kind 3 through its
// raw copy, whose pixels are 0 where the mask's own skip shows the stage.
TEST_F(FrameTrackTest, MaskedItemsDrawThePictureOverTheMask) {
    // The picture: two pixels of 9, then a skip of two that shows the mask.
    const std::vector<uint8_t> picture = RunLengthWriter().Run(2, 9).Skip(2, 0).Run(2, 9).EndOfRow().End().Bytes();
    // The mask: colour 4 with a skip over its second pixel.
    const std::vector<uint8_t> mask = RunLengthWriter().Run(1, 4).Skip(1, 0).Run(6, 4).EndOfRow().End().Bytes();
    Image({1, 0, 1, 6, 1, 6, picture});
    Image({2, 0, 1, 8, 1, 8, mask});
    Items({{.kind = 2, .start = 0, .end = 10, .y = 1, .mask_x = 0, .image = 1, .mask = 2},
           {.kind = 3, .start = 0, .end = 10, .y = 3, .mask_x = 1, .image = 1, .mask = 2}});
    track.Update(0);
    const PixelGrid drawn = Drawn();
    EXPECT_EQ(std::vector<uint8_t>(drawn.pixels.begin() + 8, drawn.pixels.begin() + 14),
              (std::vector<uint8_t>{9, 9, 4, 4, 9, 9}));
    // Moved by one, the copy's 0 (under the mask's skip) lies under the picture's skip.
    EXPECT_EQ(std::vector<uint8_t>(drawn.pixels.begin() + 24, drawn.pixels.begin() + 30),
              (std::vector<uint8_t>{9, 9, 0, 4, 9, 9}));
    EXPECT_EQ(track.GetBounds(Point()), Rect(0, 1, 9, 3)) << "the masks' rectangles count";
    // A masked draw shows the mask beyond the picture: both are invalidated.
    EXPECT_EQ(Invalidated(), (std::vector<Rect>{Rect(10, 23, 9, 1), Rect(10, 21, 8, 1)}));
}

TEST_F(FrameTrackTest, BadRecordsAreRefusedOrCutShort) {
    FieldWriter short_image(kBE);
    short_image.Int16(1705).Int16(20);
    std::vector<uint8_t> long_header = FrameImageRecord(kBE, Solid(5, 0, 1));
    long_header[3] = 0x7f;  // a header length past the body
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
    };
    const Case refused[] = {
        {"a stride below the width", FrameImageRecord(kBE, {1, 0, 0, 4, 2, 2, std::vector<uint8_t>(8, 1)})},
        {"pixels missing", FrameImageRecord(kBE, {2, 0, 0, 2, 2, 2, std::vector<uint8_t>(3, 1)})},
        {"a negative width", FrameImageRecord(kBE, {3, 0, 0, -2, 2, 2, std::vector<uint8_t>(8, 1)})},
        {"fields cut short", short_image.Bytes()},
        {"a header past the body", long_header},
        {"an empty body", {}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        DeliverChunk(track, c.body, kBE);
        EXPECT_TRUE(track.Images().empty());
    }
    // An item record cut inside its second item keeps the first.
    std::vector<uint8_t> items = FrameItemsRecord(kBE, std::vector<FrameItemSpec>{{.end = 5}, {.end = 6}});
    items.resize(items.size() - 3);
    DeliverChunk(track, items, kBE);
    EXPECT_EQ(track.Items().size(), 1u);
    // Other records are ignored.
    DeliverChunk(track, FieldWriter(kBE).Int16(1707).Bytes(), kBE);
    EXPECT_EQ(track.Items().size(), 1u);
}

}  // namespace
}  // namespace vardo
