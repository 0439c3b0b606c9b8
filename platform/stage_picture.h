#pragma once
// The screen's own copy of the stage picture: 640 × 480 palette indices,
// rows top-down and packed. Both screens keep one, so a new palette can
// recolour what is shown.

#include <cstdint>
#include <vector>

#include "platform/stage_screen.h"

namespace vardo::platform {

class StagePicture {
public:
    StagePicture() : indices_(static_cast<size_t>(kStageWidth) * kStageHeight, 0) {}

    // Copies the part of the area that lies inside both the frame and the
    // stage; answers that part (empty when nothing was copied).
    StageArea CopyFrom(const StageFrameView& frame, const StageArea& area);

    uint8_t At(int x, int y) const { return indices_[static_cast<size_t>(y) * kStageWidth + x]; }
    const std::vector<uint8_t>& Indices() const { return indices_; }

private:
    std::vector<uint8_t> indices_;
};

}  // namespace vardo::platform
