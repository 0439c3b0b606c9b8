#include "platform/stage_picture.h"

#include <algorithm>
#include <cstring>

namespace vardo::platform {

namespace {

// The part of a span on the stage and between the columns [left, right).
bool CutSpan(const ScreenSpan& span, int left, int right, int top, int bottom, int& from, int& to) {
    if (span.y < top || span.y >= bottom) return false;
    from = std::max(span.left, left);
    to = std::min(span.right, right);
    return from < to;
}

}  // namespace

StageArea StagePicture::Fill(const StageArea& area, uint8_t index) {
    const StageArea filled = Intersect(area, kWholeStage);
    for (int y = filled.y; y < filled.y + filled.height; ++y) {
        std::memset(Row(y) + filled.x, index, static_cast<size_t>(filled.width));
    }
    return filled;
}

StageArea StagePicture::FillSpans(std::span<const ScreenSpan> spans, uint8_t index) {
    StageArea filled;
    for (const ScreenSpan& span : spans) {
        int from = 0, to = 0;
        if (!CutSpan(span, 0, kStageWidth, 0, kStageHeight, from, to)) continue;
        std::memset(Row(span.y) + from, index, static_cast<size_t>(to - from));
        filled = Unite(filled, {from, span.y, to - from, 1});
    }
    return filled;
}

StageArea StagePicture::Scroll(const StageArea& area, int dx, int dy) {
    const StageArea box = Intersect(area, kWholeStage);
    if (box.IsEmpty()) return {};
    // The pixels that receive content: the box moved, cut to the box. A move
    // of the box's size or more leaves nothing to receive.
    const int64_t moved_x = int64_t{box.x} + dx;
    const int64_t moved_y = int64_t{box.y} + dy;
    if (moved_x <= int64_t{box.x} - box.width || moved_x >= int64_t{box.x} + box.width ||
        moved_y <= int64_t{box.y} - box.height || moved_y >= int64_t{box.y} + box.height) {
        return {};
    }
    const StageArea to = Intersect(box, {static_cast<int>(moved_x), static_cast<int>(moved_y), box.width, box.height});
    if (to.IsEmpty() || (dx == 0 && dy == 0)) return {};
    const auto copy_row = [&](int y) {
        std::memmove(Row(y) + to.x, Row(y - dy) + (to.x - dx), static_cast<size_t>(to.width));
    };
    // Rows in the order that reads each source row before it is overwritten.
    if (dy > 0) {
        for (int y = to.y + to.height - 1; y >= to.y; --y) copy_row(y);
    } else {
        for (int y = to.y; y < to.y + to.height; ++y) copy_row(y);
    }
    return to;
}

StageArea StagePicture::CopyFrom(const StageFrameView& frame, StagePoint from, const StageArea& to,
                                 std::optional<std::span<const ScreenSpan>> clip) {
    if (frame.top_left == nullptr) return {};
    // The frame's own pixels, placed where they land on the screen.
    const StageArea frame_on_screen{
        static_cast<int>(std::clamp<int64_t>(int64_t{to.x} - from.x, INT32_MIN, INT32_MAX)),
        static_cast<int>(std::clamp<int64_t>(int64_t{to.y} - from.y, INT32_MIN, INT32_MAX)), frame.width,
        frame.height};
    const StageArea target = Intersect(Intersect(to, kWholeStage), frame_on_screen);
    if (target.IsEmpty()) return {};
    const int shift_x = target.x - frame_on_screen.x;  // frame column of the target's first column
    const int shift_y = target.y - frame_on_screen.y;
    const auto copy = [&](int y, int left, int right) {
        std::memcpy(Row(y) + left, frame.Row(y - target.y + shift_y) + (left - target.x + shift_x),
                    static_cast<size_t>(right - left));
    };
    if (!clip.has_value()) {
        for (int y = target.y; y < target.y + target.height; ++y) copy(y, target.x, target.x + target.width);
        return target;
    }
    StageArea copied;
    for (const ScreenSpan& span : *clip) {
        int left = 0, right = 0;
        if (!CutSpan(span, target.x, target.x + target.width, target.y, target.y + target.height, left, right)) {
            continue;
        }
        copy(span.y, left, right);
        copied = Unite(copied, {left, span.y, right - left, 1});
    }
    return copied;
}

}  // namespace vardo::platform
