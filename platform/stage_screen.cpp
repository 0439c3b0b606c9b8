/*
 * Passes drawing to the picture and gathers the boxes it answers into one changed area, beside a
 * flag for the palette. Present hands both to the derived class's Show and starts gathering
 * afresh.
 */
#include "platform/stage_screen.h"

#include <algorithm>

namespace vardo::platform {

DevicePalette DevicePaletteFromBytes(std::span<const uint8_t, 768> rgb) {
    DevicePalette palette;
    for (size_t i = 0; i < palette.size(); ++i) {
        // Entry 255 takes bytes 765 to 767, the last of the 768.
        palette[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    }
    return palette;
}

void StageScreen::FillRect(const StageArea& area, uint8_t index) { MarkChanged(picture_.Fill(area, index)); }

void StageScreen::FillSpans(std::span<const ScreenSpan> spans, uint8_t index) {
    MarkChanged(picture_.FillSpans(spans, index));
}

void StageScreen::Scroll(const StageArea& area, int dx, int dy) { MarkChanged(picture_.Scroll(area, dx, dy)); }

void StageScreen::CopyFrame(const StageFrameView& frame, StagePoint from, const StageArea& to,
                            std::optional<std::span<const ScreenSpan>> clip) {
    MarkChanged(picture_.CopyFrom(frame, from, to, clip));
}

void StageScreen::SetPaletteEntries(int first, std::span<const DeviceColour> colours) {
    if (first < 0 || first >= static_cast<int>(palette_.size())) return;
    // Ten colours from entry 250 on are cut to six.
    const size_t count = std::min(colours.size(), palette_.size() - static_cast<size_t>(first));
    if (count == 0) return;
    std::copy_n(colours.begin(), count, palette_.begin() + first);
    palette_changed_ = true;
}

void StageScreen::PresentIfChanged() {
    if (HasChanges()) Present();
}

void StageScreen::Present() {
    // The changes are copied and cleared before Show runs, so anything drawn during Show is kept
    // for the next present.
    const Changes changes{changed_, palette_changed_};
    changed_ = {};
    palette_changed_ = false;
    Show(picture_, palette_, changes);
}

void StageScreen::Redraw() {
    changed_ = kWholeStage;
    palette_changed_ = true;
    Present();
}

// Drawing that touched nothing answers an empty area, which leaves the box as it was.
void StageScreen::MarkChanged(const StageArea& area) { changed_ = Unite(changed_, area); }

}  // namespace vardo::platform
