#pragma once
// Showing a canvas's target on a headless stage screen, at the screen's top
// left in a fixed test palette, and checking the frame by its hash.

#include <cstdint>

#include "engine/devices/pictures/bitmap.h"
#include "platform/headless_stage_screen.h"
#include "tests/support/golden_frames.h"

namespace vardo::test_support {

// Entries apart enough to tell the colours the tests draw with; 0 black,
// 255 white, 254 (the foreground) dark blue, 238 (glitter) gold.
inline platform::DevicePalette EaselTestPalette() {
    platform::DevicePalette palette{};
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 91), static_cast<uint8_t>(i * 53)};
    }
    palette[0] = {0, 0, 0};
    palette[3] = {220, 40, 40};
    palette[238] = {240, 200, 40};
    palette[254] = {20, 20, 90};
    palette[255] = {255, 255, 255};
    return palette;
}

class GoldenScreen {
public:
    GoldenScreen() { screen_.SetPalette(EaselTestPalette()); }

    void Expect(const Bitmap& target, const GoldenFrame& golden) {
        screen_.FillRect(platform::kWholeStage, 0);
        screen_.CopyFrame({target.Pixels(), target.Info().stride, target.Width(), target.Height()},
                          {0, 0, target.Width(), target.Height()});
        screen_.Present();
        ExpectGoldenFrame(screen_.Frames().back(), golden);
    }

private:
    platform::HeadlessStageScreen screen_{true};
};

}  // namespace vardo::test_support
