/*
 * Answers the display and sound questions from caches filled on demand.
 */
#include "engine/runtime/shell/sdl/sdl_system_info.h"

namespace vardo {

const platform::DisplaySize& SdlSystemInfo::Desktop() const {
    // A failed probe is cached too, as a zero size, so later calls do not ask again.
    if (!desktop_) desktop_ = platform::ProbeDesktopSize().value_or(platform::DisplaySize{});
    return *desktop_;
}

int SdlSystemInfo::ScreenWidth() const { return Desktop().width; }
int SdlSystemInfo::ScreenHeight() const { return Desktop().height; }

uint32_t SdlSystemInfo::WaveFormats() const {
    if (!wave_formats_) wave_formats_ = platform::ProbeWaveOutput() ? kWaveFormat22kMono8 : 0u;
    return *wave_formats_;
}

}  // namespace vardo
