#pragma once
// The machine as the start-up checks see it on this host. The system version,
// the mouse and the colours always pass: the title's 8-bit frame is converted
// for whatever the display shows. The desktop's size and the sound output
// are asked of SDL, each once per object and only when first wanted, so a
// check makes one of these for itself and drops it afterwards. The CD search
// looks at the system's mounts and their labels.

#include <optional>

#include "engine/runtime/shell/system_info.h"
#include "platform/mounted_volumes.h"
#include "platform/sdl/sdl_machine_probe.h"

namespace vardo {

class SdlSystemInfo final : public SystemInfo {
public:
    SdlSystemInfo() = default;

    int WindowsMajorVersion() const override { return 4; }
    int WindowsMinorVersion() const override { return 0; }
    bool HasMouse() const override { return true; }
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    uint32_t ColourCount() const override { return 256; }
    uint32_t WaveFormats() const override;

    const platform::MountTable& Mounts() const override { return mounts_; }
    const platform::VolumeLabels& Labels() const override { return labels_; }

private:
    const platform::DisplaySize& Desktop() const;

    mutable std::optional<platform::DisplaySize> desktop_;  // {0, 0} without a display
    mutable std::optional<uint32_t> wave_formats_;
    platform::SystemMountTable mounts_;
    platform::SystemVolumeLabels labels_;
};

}  // namespace vardo
