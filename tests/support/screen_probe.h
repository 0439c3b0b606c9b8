#pragma once
// The probe that tells which screen shows: every full-stage picture of a
// screen's context carries an 8 x 8 square in the stage's bottom-right
// corner in the screen's own palette entry, which no other picture of the
// title uses and no placeholder covers. Each screen of the title has its
// entry, in the order of the screen factory's names, and every screen's
// palette gives the probe entries the same colours, all different: a test
// reads the entry at the probe's centre from a headless frame, or its
// colour from a screenshot.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/runtime/core/geometry.h"
#include "title/framework/screens/screen_factory.h"

namespace vardo::test_support {

inline constexpr Rect kProbeRect(632, 472, 8, 8);
inline constexpr Point kProbeCentre(kProbeRect.x + kProbeRect.width / 2, kProbeRect.y + kProbeRect.height / 2);
// The entries of the probes; no other picture uses them.
inline constexpr uint8_t kFirstProbeEntry = 240;
inline constexpr size_t kProbeCount = ScreenFactory::kScreenNames.size();
static_assert(kFirstProbeEntry + kProbeCount <= 254, "the probes lie within the faded entries, below the frame's");

struct ProbeColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const ProbeColour&) const = default;
};

// The probe entry of a screen; none for a name that is no screen's.
inline std::optional<uint8_t> ProbeEntry(std::string_view screen) {
    const std::string_view* found = ScreenFactory::FindName(screen);
    if (found == nullptr) return std::nullopt;
    return static_cast<uint8_t>(kFirstProbeEntry + (found - ScreenFactory::kScreenNames.data()));
}

// The screen whose probe entry this is; none for another entry.
inline std::optional<std::string_view> ScreenOfProbeEntry(uint8_t entry) {
    if (entry < kFirstProbeEntry || entry >= kFirstProbeEntry + kProbeCount) return std::nullopt;
    return ScreenFactory::kScreenNames[entry - kFirstProbeEntry];
}

// The colours of the probe entries: saturated hues far apart, none of them
// a colour of the other entries.
inline constexpr std::array<ProbeColour, kProbeCount> kProbeColours = {{
    {255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 255, 0}, {255, 0, 255}, {0, 255, 255}, {255, 128, 0},
    {128, 0, 255}, {0, 128, 255}, {255, 0, 128},   {128, 255, 0}, {0, 255, 128}, {128, 128, 255}, {255, 128, 128},
}};

// The screen whose probe colour this is; none for another colour.
inline std::optional<std::string_view> ScreenOfProbeColour(ProbeColour colour) {
    for (size_t i = 0; i < kProbeCount; ++i) {
        if (kProbeColours[i] == colour) return ScreenFactory::kScreenNames[i];
    }
    return std::nullopt;
}

}  // namespace vardo::test_support
