#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_machine_probe.h"
#include "platform/sdl/sdl_stage_screen.h"

namespace vardo::platform {
namespace {

// SDL's dummy drivers: no display and no sound card needed, and no window
// pops up on a developer's desktop.
class SdlDummyDrivers : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "SDL video cannot start: " << SDL_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void TearDown() override { SDL_Quit(); }

    static std::unique_ptr<SdlStageScreen> Open(bool windowed) {
        std::string why_not;
        auto screen = SdlStageScreen::Open({"Vardo Speedline", windowed}, &why_not);
        EXPECT_NE(screen, nullptr) << why_not;
        return screen;
    }

    // The colour shown at a window pixel, read back from the renderer.
    static DeviceColour ShownAt(SdlStageScreen& screen, int x, int y) {
        SDL_Renderer* renderer = SDL_GetRenderer(screen.Window());
        const SDL_Rect pixel{x, y, 1, 1};
        Uint32 argb = 0;
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_ARGB8888, &argb, 4), 0) << SDL_GetError();
        return {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
    }
};

TEST_F(SdlDummyDrivers, PresentsFramesAndPalettesInBothWindowModes) {
    for (const bool windowed : {true, false}) {
        auto screen = Open(windowed);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->Window(), nullptr);
        const Uint32 flags = SDL_GetWindowFlags(screen->Window());
        EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP, !windowed);
        EXPECT_EQ(screen->CoversDesktop(), !windowed);

        std::vector<uint8_t> pixels(static_cast<size_t>(kStageWidth) * kStageHeight, 3);
        const StageFrameView frame{pixels.data(), kStageWidth, kStageWidth, kStageHeight};
        DevicePalette palette{};
        palette[3] = {10, 20, 30};
        screen->SetPalette(palette);
        screen->CopyFrame(frame, kWholeStage);
        screen->PresentIfChanged();
        screen->CopyFrame(frame, {600, 400, 100, 100});  // reaches past the stage
        screen->Present();
        screen->Redraw();
        EXPECT_EQ(screen->Palette(), palette);
        screen->MovePointer({320, 240});
        (void)screen->PointerPosition();
        screen->Minimise();
        screen->Raise();

        // The window's pointer coordinates map through the same letterbox.
        int width = 0, height = 0;
        SDL_GetWindowSize(screen->Window(), &width, &height);
        const StageLetterbox box(width, height);
        const WindowPoint corner = box.StageToWindow({639, 479});
        EXPECT_EQ(screen->WindowToStage(corner.x, corner.y), (StagePoint{639, 479}));
    }
}

TEST_F(SdlDummyDrivers, WideWindowShowsTheStageBetweenBlackBars) {
    auto screen = Open(true);
    ASSERT_NE(screen, nullptr);
    SDL_SetWindowSize(screen->Window(), 960, 480);  // 160 pixels of bar each side

    std::vector<uint8_t> pixels(static_cast<size_t>(kStageWidth) * kStageHeight, 1);
    pixels[0] = 2;                                           // top-left stage pixel
    pixels[static_cast<size_t>(kStageWidth) * kStageHeight - 1] = 3;  // bottom-right
    DevicePalette palette{};
    palette[1] = {0, 128, 0};
    palette[2] = {255, 0, 0};
    palette[3] = {0, 0, 255};
    screen->SetPalette(palette);
    screen->CopyFrame({pixels.data(), kStageWidth, kStageWidth, kStageHeight}, kWholeStage);
    screen->Present();

    EXPECT_EQ(ShownAt(*screen, 159, 0), (DeviceColour{0, 0, 0}));
    EXPECT_EQ(ShownAt(*screen, 160, 0), (DeviceColour{255, 0, 0}));
    EXPECT_EQ(ShownAt(*screen, 480, 240), (DeviceColour{0, 128, 0}));
    EXPECT_EQ(ShownAt(*screen, 799, 479), (DeviceColour{0, 0, 255}));
    EXPECT_EQ(ShownAt(*screen, 800, 479), (DeviceColour{0, 0, 0}));
    EXPECT_EQ(screen->WindowToStage(160, 0), (StagePoint{0, 0}));
    EXPECT_EQ(screen->WindowToStage(100, 10), (StagePoint{-60, 10}));

    // A new palette recolours the picture without a new frame, at the next present.
    palette[1] = {200, 200, 200};
    screen->SetPalette(palette);
    EXPECT_EQ(ShownAt(*screen, 480, 240), (DeviceColour{0, 128, 0}));
    screen->PresentIfChanged();
    EXPECT_EQ(ShownAt(*screen, 480, 240), (DeviceColour{200, 200, 200}));

    // A change of a few pixels converts only those.
    screen->FillRect({320, 240, 2, 2}, 3);
    screen->PresentIfChanged();
    EXPECT_EQ(ShownAt(*screen, 480, 240), (DeviceColour{0, 0, 255}));
    EXPECT_EQ(ShownAt(*screen, 483, 242), (DeviceColour{200, 200, 200}));
}

// The software renderer keeps the last frame: a small change is stretched
// alone where its part lands exactly as in the whole stage's stretch (the
// dummy desktop's 1024 x 768, 1.6 window pixels a stage pixel), and the
// window then shows what a whole present shows, bars beside it or not.
// Where the scale's step is not exact (800 x 600), the whole stage is
// stretched again.
TEST_F(SdlDummyDrivers, APresentOfASmallChangeShowsWhatAWholePresentShows) {
    const auto whole_window = [](SdlStageScreen& screen) {
        SDL_Renderer* renderer = SDL_GetRenderer(screen.Window());
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        std::vector<Uint32> shown(static_cast<size_t>(width) * height);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), width * 4), 0);
        return shown;
    };
    const struct {
        bool windowed;
        int width, height;  // of the window
        bool in_part;
    } cases[] = {{false, 0, 0, true}, {true, 800, 600, false}, {true, 1366, 768, true}};
    for (const auto& c : cases) {
        auto screen = Open(c.windowed);
        ASSERT_NE(screen, nullptr);
        if (c.windowed) SDL_SetWindowSize(screen->Window(), c.width, c.height);
        std::vector<uint8_t> pixels(static_cast<size_t>(kStageWidth) * kStageHeight);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / kStageWidth);
        DevicePalette palette{};
        for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
        screen->SetPalette(palette);
        screen->CopyFrame({pixels.data(), kStageWidth, kStageWidth, kStageHeight}, kWholeStage);
        screen->Present();

        // Drawn over outside every change below: a whole present paints it over.
        SDL_Renderer* renderer = SDL_GetRenderer(screen->Window());
        SDL_SetRenderDrawColor(renderer, 1, 2, 3, 255);
        const SDL_Rect stray{400, 500, 4, 4};
        SDL_RenderFillRect(renderer, &stray);

        const StageArea changes[] = {{301, 200, 2, 23}, {0, 0, 1, 1}, {639, 479, 1, 1}, {7, 13, 61, 3}, {600, 0, 40, 480}};
        for (const StageArea& change : changes) {
            screen->FillRect(change, static_cast<uint8_t>(change.x + 40));
            screen->PresentIfChanged();
        }
        screen->Present();  // nothing changed
        const std::vector<Uint32> in_parts = whole_window(*screen);
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        const size_t stray_at = static_cast<size_t>(stray.y) * width + stray.x;
        EXPECT_EQ((in_parts[stray_at] & 0xFFFFFF) == 0x010203u, c.in_part) << "window " << width << " x " << height;
        screen->Redraw();
        const std::vector<Uint32> whole = whole_window(*screen);
        ASSERT_EQ(in_parts.size(), whole.size());
        size_t differing = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            const SDL_Point point{static_cast<int>(i % width), static_cast<int>(i / width)};
            const bool stray_pixel = SDL_PointInRect(&point, &stray);
            if (!stray_pixel && in_parts[i] != whole[i]) ++differing;
        }
        EXPECT_EQ(differing, 0u) << "window " << width << " x " << height;
    }
}

TEST_F(SdlDummyDrivers, MachineProbes) {
    const std::optional<DisplaySize> desktop = ProbeDesktopSize();
    ASSERT_TRUE(desktop.has_value());
    EXPECT_GE(desktop->width, kStageWidth);
    EXPECT_GE(desktop->height, kStageHeight);
    EXPECT_EQ(desktop->bits_per_pixel, 24) << "the dummy driver's desktop is 8 bits a colour";
    EXPECT_TRUE(ProbeWaveOutput());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO | SDL_INIT_VIDEO), 0u) << "each probe stops what it started";
}

TEST_F(SdlDummyDrivers, NoWaveOutputWithoutAnAudioDriver) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(ProbeWaveOutput());
}

}  // namespace
}  // namespace vardo::platform
