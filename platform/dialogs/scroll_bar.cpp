/*
 * Keeps a scroll position from 0 to LastPosition and maps it to a thumb on the track between two
 * arrow buttons, and back again while the thumb is dragged. Changes go through SetPosition, which
 * clamps and answers whether the position moved; Press and Drag pass that answer on so the owner
 * knows when to repaint. Drag does nothing until a Press has landed on the thumb.
 */
#include "platform/dialogs/scroll_bar.h"

#include <algorithm>

#include "platform/dialogs/dialog_controls.h"

namespace vardo::platform {
namespace {

// A small triangle pointing up or down, centred in the box.
void DrawArrow(TrueColourPicture& picture, const PixelRect& box, bool up, uint32_t colour) {
    // A box of 16 by 16 gives 4 rows, 1, 3, 5 and 7 pixels wide for an arrow pointing up.
    const int32_t half = std::max<int32_t>(1, std::min(box.width, box.height) / 4);
    const int32_t centre_x = box.CentreX();
    const int32_t top = box.CentreY() - half / 2;
    for (int32_t row = 0; row < half; ++row) {
        const int32_t spread = up ? row : half - 1 - row;
        picture.Fill(PixelRect{centre_x - spread, top + row, 2 * spread + 1, 1}, colour);
    }
}

void DrawButtonFace(TrueColourPicture& picture, const PixelRect& box) {
    picture.Fill(box, dialog_colour::kFace);
    DrawRaisedFrame(picture, box, dialog_colour::kLight, dialog_colour::kDarkShadow);
    DrawRaisedFrame(picture, InsetRect(box, 1), dialog_colour::kHighlight, dialog_colour::kShadow);
}

}  // namespace

void VerticalScrollBar::SetRange(int32_t count, int32_t page) {
    count_ = std::max(count, 0);
    page_ = std::max(page, 1);
    // Clamps the old position to the new range.
    SetPosition(position_);
}

// The first item shown when the last is at the bottom: 20 items with a page of 6 give 14, and 0
// when all fit.
int32_t VerticalScrollBar::LastPosition() const { return std::max(count_ - page_, 0); }

bool VerticalScrollBar::SetPosition(int32_t position) {
    const int32_t kept = std::clamp(position, 0, LastPosition());
    if (kept == position_) return false;
    position_ = kept;
    return true;
}

// At most half the height, so the two arrows do not overlap in a low bar.
int32_t VerticalScrollBar::ArrowHeight() const { return std::min(bar_.width, bar_.height / 2); }

PixelRect VerticalScrollBar::Track() const {
    const int32_t arrow = ArrowHeight();
    return PixelRect{bar_.x, bar_.y + arrow, bar_.width, bar_.height - 2 * arrow};
}

PixelRect VerticalScrollBar::Thumb() const {
    const PixelRect track = Track();
    // Must return for a list that fits, because LastPosition is a divisor below.
    if (!Needed() || track.height <= 0) return PixelRect{};
    // A track of 100 with 6 of 24 items in view gives 25, raised to kShortestThumb if that is
    // longer. With 25, the travel is 75, and position 9 of 18 puts the thumb 37 below the track's
    // top.
    const int64_t shown = static_cast<int64_t>(track.height) * page_ / std::max(count_, 1);
    const int32_t length = std::min<int32_t>(track.height, std::max<int64_t>(shown, kShortestThumb));
    const int32_t travel = track.height - length;
    const int32_t top = track.y + static_cast<int32_t>(static_cast<int64_t>(travel) * position_ / LastPosition());
    return PixelRect{track.x, top, track.width, length};
}

bool VerticalScrollBar::Press(int32_t x, int32_t y) {
    if (!bar_.Contains(x, y) || !Needed()) return false;
    const int32_t arrow = ArrowHeight();
    if (y < bar_.y + arrow) return SetPosition(position_ - 1);
    if (y >= bar_.y + bar_.height - arrow) return SetPosition(position_ + 1);
    const PixelRect thumb = Thumb();
    if (y < thumb.y) return SetPosition(position_ - page_);
    if (y >= thumb.y + thumb.height) return SetPosition(position_ + page_);
    dragging_ = true;
    // Remembers where the thumb was gripped, so it does not jump to the pointer on the first Drag.
    drag_offset_ = y - thumb.y;
    return false;
}

bool VerticalScrollBar::Drag(int32_t y) {
    if (!dragging_) return false;
    const PixelRect track = Track();
    const int32_t travel = track.height - Thumb().height;
    // A thumb that fills the track has nowhere to go, and travel is the divisor below.
    if (travel <= 0) return false;
    // A pointer beyond the track counts as its end. With travel 75 and last position 18, a top of
    // 40 gives (720 + 37) / 75 = 10, where plain division would give 9.
    const int64_t top = std::clamp(y - drag_offset_ - track.y, 0, travel);
    // To the nearest position.
    return SetPosition(static_cast<int32_t>((top * LastPosition() + travel / 2) / travel));
}

void VerticalScrollBar::Paint(TrueColourPicture& picture, bool enabled) const {
    if (bar_.IsEmpty()) return;
    const int32_t arrow = ArrowHeight();
    const PixelRect up{bar_.x, bar_.y, bar_.width, arrow};
    const PixelRect down{bar_.x, bar_.y + bar_.height - arrow, bar_.width, arrow};
    const PixelRect track = Track();
    // The track is the system's dither of the face and white.
    for (int32_t y = track.y; y < track.y + track.height; ++y) {
        for (int32_t x = track.x; x < track.x + track.width; ++x) {
            picture.Set(x, y, (x + y) % 2 == 0 ? dialog_colour::kHighlight : dialog_colour::kFace);
        }
    }
    const uint32_t arrow_colour = enabled && Needed() ? dialog_colour::kText : dialog_colour::kGreyText;
    DrawButtonFace(picture, up);
    DrawArrow(picture, up, true, arrow_colour);
    DrawButtonFace(picture, down);
    DrawArrow(picture, down, false, arrow_colour);
    const PixelRect thumb = Thumb();
    if (!thumb.IsEmpty()) DrawButtonFace(picture, thumb);
}

}  // namespace vardo::platform
