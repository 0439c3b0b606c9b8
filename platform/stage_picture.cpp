#include "platform/stage_picture.h"

#include <cstring>

namespace vardo::platform {

StageArea StagePicture::CopyFrom(const StageFrameView& frame, const StageArea& area) {
    if (frame.top_left == nullptr) {
        return {};
    }
    const StageArea frame_bounds{0, 0, frame.width, frame.height};
    const StageArea copied = Intersect(Intersect(area, frame_bounds), kWholeStage);
    for (int y = copied.y; y < copied.y + copied.height; ++y) {
        std::memcpy(&indices_[static_cast<size_t>(y) * kStageWidth + copied.x], frame.Row(y) + copied.x,
                    static_cast<size_t>(copied.width));
    }
    return copied;
}

}  // namespace vardo::platform
