#pragma once
// The vertical scroll bar of a list box or a multi-line text view, on the
// control's right edge: an arrow at either end, a track between them and a
// thumb whose length shows the part in view. Positions count the control's
// units (lines or items), from 0 to the count less the page.
//
// A press on an arrow moves one unit, on the track one page towards the
// press, and on the thumb starts a drag that follows the pointer until the
// button goes up.

#include <cstdint>

#include "platform/true_colour_picture.h"

namespace vardo::platform {

class VerticalScrollBar {
public:
    // The system's width of a vertical scroll bar.
    static constexpr int32_t kWidth = 16;
    static constexpr int32_t kShortestThumb = 8;

    // `count` units, `page` of them in view at once.
    void SetRange(int32_t count, int32_t page);
    int32_t Count() const { return count_; }
    int32_t Page() const { return page_; }
    // Whether there is anything to scroll.
    bool Needed() const { return LastPosition() > 0; }

    int32_t Position() const { return position_; }
    int32_t LastPosition() const;
    // Kept between 0 and the last position; true when it moved.
    bool SetPosition(int32_t position);

    // The bar's place in the client area.
    void Place(const PixelRect& bar) { bar_ = bar; }
    const PixelRect& Bar() const { return bar_; }
    PixelRect Thumb() const;

    // A press at a point of the bar; true when the position moved.
    bool Press(int32_t x, int32_t y);
    bool Drag(int32_t y);
    void Release() { dragging_ = false; }
    bool Dragging() const { return dragging_; }

    void Paint(TrueColourPicture& picture, bool enabled) const;

private:
    int32_t ArrowHeight() const;
    PixelRect Track() const;

    int32_t count_ = 0;
    int32_t page_ = 1;
    int32_t position_ = 0;
    PixelRect bar_;
    bool dragging_ = false;
    int32_t drag_offset_ = 0;  // from the thumb's top to the pointer
};

}  // namespace vardo::platform
