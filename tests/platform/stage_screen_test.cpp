#include <gtest/gtest.h>

#include <vector>

#include "platform/headless_stage_screen.h"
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
    static uint8_t Expected(int x, int y) { return static_cast<uint8_t>(x + 3 * y); }
    StageFrameView View() const {
        return {memory.data() + static_cast<size_t>(kStageHeight - 1) * kStride, -kStride, kStageWidth, kStageHeight};
    }
};

DevicePalette Greys() {
    DevicePalette palette;
    for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    return palette;
}

TEST(HeadlessStageScreenTest, RecordsWholeFrameWithItsPalette) {
    HeadlessStageScreen screen;
    screen.SetPalette(Greys());
    const BottomUpFrame frame;
    screen.Present(frame.View());

    ASSERT_EQ(screen.Frames().size(), 2u);
    const RecordedFrame& shown = screen.Frames().back();
    EXPECT_EQ(shown.cause, RecordedFrame::Cause::kPresent);
    EXPECT_EQ(shown.copied, kWholeStage);
    for (const StagePoint p : {StagePoint{0, 0}, StagePoint{639, 0}, StagePoint{0, 479}, StagePoint{639, 479},
                               StagePoint{100, 200}}) {
        EXPECT_EQ(shown.IndexAt(p.x, p.y), BottomUpFrame::Expected(p.x, p.y)) << p.x << "," << p.y;
    }
    const uint8_t grey = BottomUpFrame::Expected(10, 20);
    EXPECT_EQ(shown.ColourAt(10, 20), (DeviceColour{grey, grey, grey}));
}

TEST(HeadlessStageScreenTest, PresentCopiesOnlyTheAreaInsideFrameAndStage) {
    HeadlessStageScreen screen;
    const BottomUpFrame frame;
    // Reaches past the stage's right and bottom edges.
    screen.Present(frame.View(), {600, 470, 100, 100});
    const RecordedFrame& shown = screen.Frames().back();
    EXPECT_EQ(shown.copied, (StageArea{600, 470, 40, 10}));
    EXPECT_EQ(shown.IndexAt(600, 470), BottomUpFrame::Expected(600, 470));
    EXPECT_EQ(shown.IndexAt(639, 479), BottomUpFrame::Expected(639, 479));
    EXPECT_EQ(shown.IndexAt(599, 470), 0) << "outside the area stays as it was";
    EXPECT_EQ(shown.IndexAt(600, 469), 0);

    // A frame smaller than the stage: only its own pixels are read.
    const std::vector<uint8_t> small(4 * 2, 7);
    screen.Present(StageFrameView{small.data(), 4, 4, 2});
    EXPECT_EQ(screen.Frames().back().copied, (StageArea{0, 0, 4, 2}));
    EXPECT_EQ(screen.Frames().back().IndexAt(3, 1), 7);
    EXPECT_EQ(screen.Frames().back().IndexAt(4, 1), 0);

    // Areas that miss the stage, and a frame with no pixels, copy nothing.
    for (const StageArea& area : {StageArea{-50, -50, 50, 50}, StageArea{640, 0, 10, 10}, StageArea{0, 0, 0, 5},
                                  StageArea{0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFFF, 0x7FFFFFFF}}) {
        screen.Present(frame.View(), area);
        EXPECT_TRUE(screen.Frames().back().copied.IsEmpty());
    }
    screen.Present(StageFrameView{});
    EXPECT_TRUE(screen.Frames().back().copied.IsEmpty());
}

TEST(HeadlessStageScreenTest, PaletteChangeRecoloursThePictureKept) {
    HeadlessStageScreen screen;
    const BottomUpFrame frame;
    screen.Present(frame.View());
    DevicePalette red{};
    red[BottomUpFrame::Expected(5, 5)] = {255, 0, 0};
    screen.SetPalette(red);
    const RecordedFrame& shown = screen.Frames().back();
    EXPECT_EQ(shown.cause, RecordedFrame::Cause::kPalette);
    EXPECT_EQ(shown.ColourAt(5, 5), (DeviceColour{255, 0, 0}));
    EXPECT_EQ(screen.Palette(), red);
}

TEST(StagePaletteTest, FromRedGreenBlueBytes) {
    std::array<uint8_t, 768> bytes{};
    bytes[3] = 1;
    bytes[4] = 2;
    bytes[5] = 3;
    bytes[765] = 255;
    const DevicePalette palette = DevicePaletteFromBytes(bytes);
    EXPECT_EQ(palette[1], (DeviceColour{1, 2, 3}));
    EXPECT_EQ(palette[255], (DeviceColour{255, 0, 0}));
}

struct LetterboxCase {
    int window_width, window_height;
    WindowArea stage;
    WindowPoint window;
    StagePoint expected;
};

TEST(StageLetterboxTest, WindowPointsToStagePoints) {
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

TEST(StageLetterboxTest, StageToWindowComesBackWhenScaledUp) {
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{1280, 1024},
                               std::pair{1366, 768}, std::pair{800, 600}}) {
        const StageLetterbox box(w, h);
        for (const StagePoint p : {StagePoint{0, 0}, StagePoint{639, 479}, StagePoint{320, 240}, StagePoint{17, 401}}) {
            EXPECT_EQ(box.WindowToStage(box.StageToWindow(p)), p) << w << "x" << h << " " << p.x << "," << p.y;
        }
    }
    // Stage pixel (0, 0) covers 2.25 window pixels from (240, 0); its middle is (241, 1).
    EXPECT_EQ(StageLetterbox(1920, 1080).StageToWindow({0, 0}), (WindowPoint{241, 1}));
}

}  // namespace
}  // namespace vardo::platform
