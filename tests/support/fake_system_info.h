#pragma once
// A machine made up by a test for the start-up checks: a fit machine unless
// the test says otherwise, with no volumes mounted until it adds some.

#include <cstdint>

#include "engine/runtime/shell/system_info.h"
#include "tests/support/fake_volumes.h"

namespace vardo::test_support {

class FakeSystemInfo final : public SystemInfo {
public:
    int windows_major = 4;
    int windows_minor = 0;
    bool has_mouse = true;
    int screen_width = 640;
    int screen_height = 480;
    uint32_t colour_count = 256;
    uint32_t wave_formats = kWaveFormat22kMono8;
    FakeMountTable mounts;
    FakeVolumeLabels labels;

    int WindowsMajorVersion() const override { return windows_major; }
    int WindowsMinorVersion() const override { return windows_minor; }
    bool HasMouse() const override { return has_mouse; }
    int ScreenWidth() const override { return screen_width; }
    int ScreenHeight() const override { return screen_height; }
    uint32_t ColourCount() const override { return colour_count; }
    uint32_t WaveFormats() const override { return wave_formats; }
    const platform::MountTable& Mounts() const override { return mounts; }
    const platform::VolumeLabels& Labels() const override { return labels; }
};

}  // namespace vardo::test_support
