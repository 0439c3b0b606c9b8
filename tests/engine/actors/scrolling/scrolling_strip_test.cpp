// A scrolling scene end to end on the headless screen and the manual clock:
// a camera pans in steps across a disk-image strip on a stage that wraps,
// the strip loading its cells ahead of the view, and the frames at chosen
// views match their golden hashes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/actors/scrolling/camera_actor.h"
#include "engine/actors/scrolling/disk_image_actor.h"
#include "tests/engine/actors/media/media_fixture.h"
#include "tests/support/golden_frames.h"
#include "tests/support/picture_builder.h"
#include "tests/support/stream_file_builder.h"

namespace vardo {
namespace {

using test_support::GoldenFrame;
using test_support::MediaFixture;

constexpr int16_t kCells = 4;
constexpr int16_t kPitch = 80;
constexpr int32_t kHeight = 60;
constexpr int32_t kStripWidth = kCells * kPitch;
constexpr uint16_t kFirstCellStream = 200;
constexpr char kCellTag[] = "cell";
constexpr Rect kStageRect(260, 210, 120, kHeight);
constexpr uint8_t kBackdrop = 1;
constexpr uint8_t kCellEdge = 7;
constexpr int32_t kEdgeWidth = 4;
constexpr uint64_t kStepMs = 100;

uint8_t CellColour(int index) { return static_cast<uint8_t>(2 + index); }

// A cell of one colour with a band of the edge colour down its left side,
// so that where one cell meets the next shows in the frames.
std::vector<uint8_t> CellChunk(int16_t index) {
    FieldWriter leading(test_support::kOrder);
    leading.Int16(index);
    PixelGrid grid(kPitch, kHeight, CellColour(index));
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kEdgeWidth; ++x) grid.At(x, y) = kCellEdge;
    }
    return PictureChunkBuilder(test_support::kOrder)
        .Leading(leading)
        .Picture(0, kPitch, kHeight, kPitch, EncodeRawRows(grid, kPitch))
        .Build();
}

class ScrollingStripTest : public MediaFixture {
protected:
    ScrollingStripTest() {
        for (int16_t i = 0; i < kCells; ++i) {
            StreamFileBuilder stream(test_support::kOrder);
            stream.Chunk(kCellTag, CellChunk(i));
            core.AddStream(kFirstCellStream + i, stream);
        }
        AddPainted(Rect(0, 0, 640, 480), kBackdrop, 100);
        // The stage wraps at the strip's length: past its last cell the first comes again.
        stage_ = &MakeActor<StageActor>(StageActor::kTypeId, [](FieldWriter& list) {
            list.Int16(StageActor::kParentStageParameter).Int16(RootStage::kActorId);
            list.Int16(SpatialActor::kRectParameter).Rect(kStageRect);
            list.Int16(SpatialActor::kZParameter).Coordinate(10);
            list.Int16(StageActor::kWrapSizeParameter).Size(kStripWidth, kHeight);
            list.Int16(StageActor::kWrapHorizontallyParameter).Byte(1);
        });
        // Three slots: the view and its prefetch meet at most three cells.
        strip_ = &MakeActor<DiskImageActor>(DiskImageActor::kTypeId, [this](FieldWriter& list) {
            list.Int16(VisualActor::kStageParameter).Int16(static_cast<int16_t>(stage_->Id()));
            list.Int16(SpatialActor::kRectParameter).Rect(0, 0, kStripWidth, kHeight);
            list.Int16(DiskImageActor::kChunkIdParameter).FourCC(kCellTag);
            list.Int16(DiskImageActor::kOrientationParameter).Byte(1);
            list.Int16(DiskImageActor::kCellCountParameter).Int16(kCells);
            list.Int16(DiskImageActor::kCellPitchParameter).Int16(kPitch);
            list.Int16(DiskImageActor::kSlotCountParameter).Int16(3);
            list.Int16(DiskImageActor::kVisibleParameter).Byte(0);
            for (int16_t i = 0; i < kCells; ++i) {
                list.Int16(DiskImageActor::kCellParameter).Int16(i).Int16(kFirstCellStream + i).Int32(kPitch * kHeight + 16);
            }
            WriteLoggingHandler(list, DiskImageActor::kAreaLoaded, bytecode::ValueForm::None(), 40);
        });
        camera_ = &MakeActor<CameraActor>(CameraActor::kClassId, [this](FieldWriter& list) {
            list.Int16(VisualActor::kStageParameter).Int16(static_cast<int16_t>(stage_->Id()));
            list.Int16(SpatialActor::kRectParameter).Rect(Rect(Point(), kStageRect.Extent()));
            list.Int16(CameraActor::kAttachAtActivationParameter).Byte(1);
        });
    }
    ~ScrollingStripTest() override {
        Destroy(*camera_);
        Destroy(*strip_);
        Destroy(*stage_);
    }

    // One pass of the loop: the clock's tick and the events, the redraw,
    // then the screen shows what changed.
    void Pass() {
        Step();
        IdlePass();
        screen.PresentIfChanged();
    }
    // The frame shown once the camera's view reaches the x.
    const platform::RecordedFrame& FrameAtView(int32_t x) {
        for (int pass = 0; pass < 2000 && camera_->ViewOrigin().x != x; ++pass) Pass();
        EXPECT_EQ(camera_->ViewOrigin(), Point(x, 0));
        Pass();
        return screen.Frames().back();
    }
    // What the frame shows at a point of the strip, seen through a view at `view_x`.
    static uint8_t SeenAt(const platform::RecordedFrame& frame, int32_t view_x, int32_t strip_x) {
        return frame.IndexAt(kStageRect.x + (strip_x - view_x), kStageRect.y + kHeight / 2);
    }
    std::vector<int> LoadedCells() const {
        std::vector<int> loaded;
        for (size_t i = 0; i < strip_->Cells().size(); ++i) {
            if (strip_->Cells()[i].state >= 0) loaded.push_back(static_cast<int>(i));
        }
        return loaded;
    }

    StageActor* stage_ = nullptr;
    DiskImageActor* strip_ = nullptr;
    CameraActor* camera_ = nullptr;
};

const GoldenFrame kGolden[] = {
    {"before the pan", 0xe0c190dd56ce3e4aull},
    {"across a cell boundary", 0x949a42c7385aa10aull},
    {"across the wrap seam", 0xab78d4da8337ea92ull},
    {"after the pan", 0x83b259588298b0daull},
};

TEST_F(ScrollingStripTest, ACameraPansAcrossTheStripAndItsWrapSeamWithTheCellsLoadingAhead) {
    ASSERT_TRUE(camera_->IsAttached());
    // The title's script has the first view's cells loaded, then shows the
    // strip (a cell coming in redraws nothing).
    Call(*strip_, DiskImageActor::kLoadAreaMethod, {Number(0), Number(0), Number(kStageRect.width), Number(kHeight)});
    for (int pass = 0; pass < 100 && ran.empty(); ++pass) Pass();
    ASSERT_EQ(ran, (std::vector<double>{40}));
    EXPECT_EQ(LoadedCells(), (std::vector<int>{0, 1}));
    Call(*strip_, DiskImageActor::kShowMethod);
    const platform::RecordedFrame& before = FrameAtView(0);
    test_support::ExpectGoldenFrame(before, kGolden[0]);
    EXPECT_EQ(SeenAt(before, 0, 10), CellColour(0));
    EXPECT_EQ(SeenAt(before, 0, 100), CellColour(1));

    // Once round the strip and 40 more, 30 a step.
    Call(*camera_, CameraActor::kMoveToMethod, {Number(kStripWidth + 40), Number(0), Number(12), Number(kStepMs / 1000.0)});

    // The prefetch reaches a quarter of the view ahead: cell 2 comes while
    // the view is still on cells 0 and 1.
    for (int pass = 0; pass < 200 && camera_->ViewOrigin().x != 30; ++pass) Pass();
    ASSERT_EQ(camera_->ViewOrigin().x, 30);
    for (int pass = 0; pass < 10; ++pass) Pass();
    EXPECT_EQ(LoadedCells(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(camera_->ViewOrigin().x, 30);

    const platform::RecordedFrame& boundary = FrameAtView(120);
    test_support::ExpectGoldenFrame(boundary, kGolden[1]);
    EXPECT_EQ(SeenAt(boundary, 120, 150), CellColour(1));
    EXPECT_EQ(SeenAt(boundary, 120, 161), kCellEdge);
    EXPECT_EQ(SeenAt(boundary, 120, 200), CellColour(2));

    // Past the seam the view shows the strip's start again, already loaded.
    const platform::RecordedFrame& seam = FrameAtView(270);
    test_support::ExpectGoldenFrame(seam, kGolden[2]);
    EXPECT_EQ(SeenAt(seam, 270, 300), CellColour(3));
    EXPECT_EQ(SeenAt(seam, 270, kStripWidth + 1), kCellEdge);
    EXPECT_EQ(SeenAt(seam, 270, kStripWidth + 30), CellColour(0)) << "cell 0 through the wrap copy";

    // The last step ends the motion (43) at the destination, wrapped.
    const platform::RecordedFrame& after = FrameAtView(40);
    EXPECT_EQ(camera_->Mode(), CameraActor::kStill);
    test_support::ExpectGoldenFrame(after, kGolden[3]);
    EXPECT_EQ(SeenAt(after, 40, 50), CellColour(0));
    EXPECT_EQ(SeenAt(after, 40, 81), kCellEdge);

    std::vector<uint32_t> expected(12, CameraActor::kMotionStepped);
    expected.push_back(CameraActor::kMotionEnded);
    EXPECT_EQ(EventsOf(camera_->Id()), expected);
    // The cells were always there in time: the camera never waited, each
    // step came a period after the one before.
    std::vector<uint64_t> step_times;
    for (const test_support::RecordedEvent& e : events) {
        if (e.actor == camera_->Id() && e.event == CameraActor::kMotionStepped) step_times.push_back(e.time_ms);
    }
    for (size_t i = 1; i < step_times.size(); ++i) EXPECT_LE(step_times[i] - step_times[i - 1], kStepMs + 5) << i;
}

}  // namespace
}  // namespace vardo
