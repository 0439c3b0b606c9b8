#pragma once
// The screen's own copy of the stage picture: 640 × 480 palette indices,
// rows top-down and packed, and the drawing the screen does on it. Every
// operation changes only pixels of the stage and answers the box around
// what it changed (empty when nothing did).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/stage_geometry.h"

namespace vardo::platform {

class StagePicture {
public:
    StagePicture() : indices_(static_cast<size_t>(kStageWidth) * kStageHeight, 0) {}

    StageArea Fill(const StageArea& area, uint8_t index);
    StageArea FillSpans(std::span<const ScreenSpan> spans, uint8_t index);
    // Moves the area's content by (dx, dy), cut to the area.
    StageArea Scroll(const StageArea& area, int dx, int dy);
    // Frame pixel (from + offset) to (to + offset), for the offsets inside
    // `to` whose frame pixel exists, on the stage and inside the clip.
    StageArea CopyFrom(const StageFrameView& frame, StagePoint from, const StageArea& to,
                       std::optional<std::span<const ScreenSpan>> clip = std::nullopt);

    uint8_t At(int x, int y) const { return indices_[static_cast<size_t>(y) * kStageWidth + x]; }
    const std::vector<uint8_t>& Indices() const { return indices_; }

private:
    uint8_t* Row(int y) { return &indices_[static_cast<size_t>(y) * kStageWidth]; }

    std::vector<uint8_t> indices_;
};

}  // namespace vardo::platform
