/*
 * Draws the dialog's controls with one-pixel lines and text, and holds the state changes they
 * share. Setters that really change something call Changed, which asks the owning dialog for a
 * repaint; disabling or hiding also makes the dialog drop the control's focus and mouse capture. A
 * push button remembers a press between mouse down and mouse up, and answers a click only on the
 * release. The painting methods change no control state, and take the font, focus and default
 * frame from the ControlPaint they are given.
 */
#include "platform/dialogs/dialog_controls.h"

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/picture_text.h"

#include <algorithm>

#include "platform/fonts/wrapped_text.h"
#include "platform/windows_1252.h"

namespace vardo::platform {
namespace {

PixelRect Inset(const PixelRect& rect, int32_t by) { return InsetRect(rect, by); }

PixelRect Shifted(const PixelRect& rect, int32_t by) { return PixelRect{rect.x + by, rect.y + by, rect.width, rect.height}; }

// The system's focus mark: a rectangle of every other pixel.
void DrawFocusMark(TrueColourPicture& picture, const PixelRect& rect) {
    if (rect.IsEmpty()) return;
    const int32_t right = rect.x + rect.width - 1;
    const int32_t bottom = rect.y + rect.height - 1;
    for (int32_t x = rect.x; x <= right; ++x) {
        // Testing x + y against the picture's own origin makes the four edges agree at the
        // corners: (4, 6) is set by both the top and the left edge, (5, 6) by neither.
        if ((x + rect.y) % 2 == 0) picture.Set(x, rect.y, dialog_colour::kText);
        if ((x + bottom) % 2 == 0) picture.Set(x, bottom, dialog_colour::kText);
    }
    for (int32_t y = rect.y; y <= bottom; ++y) {
        if ((rect.x + y) % 2 == 0) picture.Set(rect.x, y, dialog_colour::kText);
        if ((right + y) % 2 == 0) picture.Set(right, y, dialog_colour::kText);
    }
}

// Text in the control's colour; a disabled control's is etched, grey over white.
void DrawLabel(TrueColourPicture& picture, const Font* font, const std::string& text, const PixelRect& box,
               bool enabled, TextLayout layout) {
    if (font == nullptr || text.empty()) return;
    if (enabled) {
        DrawTextInBox(picture, *font, text, box, dialog_colour::kText, layout);
        return;
    }
    // White goes first, one pixel down and right, so that the grey text drawn next stays whole
    // where the two overlap.
    DrawTextInBox(picture, *font, text, Shifted(box, 1), dialog_colour::kHighlight, layout);
    DrawTextInBox(picture, *font, text, box, dialog_colour::kGreyText, layout);
}

}  // namespace

// The bottom and right lines are drawn last and so own the top-right and bottom-left corners.
// Passing a dark colour first and a light one second makes the frame look sunken.
void DrawRaisedFrame(TrueColourPicture& picture, const PixelRect& rect, uint32_t top_left, uint32_t bottom_right) {
    if (rect.IsEmpty()) return;
    picture.Fill(PixelRect{rect.x, rect.y, rect.width, 1}, top_left);
    picture.Fill(PixelRect{rect.x, rect.y, 1, rect.height}, top_left);
    picture.Fill(PixelRect{rect.x, rect.y + rect.height - 1, rect.width, 1}, bottom_right);
    picture.Fill(PixelRect{rect.x + rect.width - 1, rect.y, 1, rect.height}, bottom_right);
}

// Both sides shrink, so the size drops by twice the inset: 20 wide inset by 3 gives 14. The result
// is not clamped, and a negative `by` grows the rectangle.
PixelRect InsetRect(const PixelRect& rect, int32_t by) {
    return PixelRect{rect.x + by, rect.y + by, rect.width - 2 * by, rect.height - 2 * by};
}

void DrawSunkenFrame(TrueColourPicture& picture, const PixelRect& rect) {
    DrawRaisedFrame(picture, rect, dialog_colour::kShadow, dialog_colour::kHighlight);
    DrawRaisedFrame(picture, InsetRect(rect, 1), dialog_colour::kDarkShadow, dialog_colour::kLight);
}

// Null until a dialog adopts the control; after that it points at the dialog's own font, not a
// copy.
const DialogFont* Control::FontOfDialog() const { return dialog_ != nullptr ? &dialog_->Font() : nullptr; }

void Control::Changed() {
    if (dialog_ != nullptr) dialog_->Invalidate();
}

void Control::SetRect(const PixelRect& rect) {
    if (rect == rect_) return;
    rect_ = rect;
    Changed();
}

void Control::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

// Enabling a control again does not give back the focus it lost when it was disabled.
void Control::Enable(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled && dialog_ != nullptr) dialog_->ControlLostUse(*this);
    Changed();
}

void Control::Show(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (!visible && dialog_ != nullptr) dialog_->ControlLostUse(*this);
    Changed();
}

std::optional<int32_t> PushButton::OnMouseDown(int32_t, int32_t) {
    pressed_ = true;
    Changed();
    return std::nullopt;
}

// The pressed state is cleared before the position is tested, so a release outside the button
// still pops it up but sends nothing. After CancelPress there is no press left to finish.
std::optional<int32_t> PushButton::OnMouseUp(int32_t x, int32_t y) {
    if (!pressed_) return std::nullopt;
    pressed_ = false;
    Changed();
    if (!Usable() || !Rect().Contains(x, y)) return std::nullopt;
    return kClicked;
}

void PushButton::CancelPress() {
    if (!pressed_) return;
    pressed_ = false;
    Changed();
}

void PushButton::Paint(TrueColourPicture& picture, const ControlPaint& paint) const {
    PixelRect face = Rect();
    picture.Fill(face, dialog_colour::kFace);
    if (paint.framed_as_default) {
        DrawRaisedFrame(picture, face, dialog_colour::kDarkShadow, dialog_colour::kDarkShadow);
        // The bevel moves inside the default frame, so the button keeps its outer size.
        face = Inset(face, 1);
    }
    PixelRect label = face;
    if (pressed_) {
        DrawRaisedFrame(picture, face, dialog_colour::kShadow, dialog_colour::kShadow);
        label = Shifted(label, 1);
    } else {
        DrawRaisedFrame(picture, face, dialog_colour::kHighlight, dialog_colour::kDarkShadow);
        DrawRaisedFrame(picture, Inset(face, 1), dialog_colour::kLight, dialog_colour::kShadow);
    }
    DrawLabel(picture, paint.font.Face(), Text(), label, Enabled(), TextLayout::kCentredLine);
    // Measured from the face, not the label, so the mark stays put while a press shifts the text.
    // A 75 × 23 button with the default frame has a 73 × 21 face and a 67 × 15 mark.
    if (paint.focused) DrawFocusMark(picture, Inset(face, 3));
}

void StaticText::Paint(TrueColourPicture& picture, const ControlPaint& paint) const {
    DrawLabel(picture, paint.font.Face(), Text(), Rect(), Enabled(), wrapped_ ? TextLayout::kWrapped : TextLayout::kLine);
}

void PictureArea::Paint(TrueColourPicture& picture, const ControlPaint&) const {
    // The painter gets the whole picture and the area's rectangle within it; without a painter the
    // dialog's face shows through.
    if (painter_) painter_(picture, Rect());
}

}  // namespace vardo::platform

namespace vardo::platform {

void GroupBox::Paint(TrueColourPicture& picture, const ControlPaint& paint) const {
    const PixelRect& rect = Rect();
    const Font* font = paint.font.Face();
    // The frame's top line runs through the middle of the text's line.
    const int32_t cell = font != nullptr ? font->Metrics().CellHeight() : 0;
    // One pixel short each way to leave room for the shifted highlight. With a cell of 13 and a
    // height of 60, the frame starts 6 down and is 53 high, so the highlight ends exactly at the
    // control's bottom.
    const PixelRect frame{rect.x, rect.y + cell / 2, rect.width - 1, rect.height - cell / 2 - 1};
    DrawRaisedFrame(picture, frame, dialog_colour::kShadow, dialog_colour::kShadow);
    DrawRaisedFrame(picture, Shifted(frame, 1), dialog_colour::kHighlight, dialog_colour::kHighlight);
    // Drawn again because the highlight's top and left lines cross the shadow's right and bottom
    // lines, leaving a light pixel in each.
    DrawRaisedFrame(picture, frame, dialog_colour::kShadow, dialog_colour::kShadow);
    if (font == nullptr || Text().empty()) return;
    const std::string text = " " + Text() + " ";
    const PixelRect label{rect.x + 6, rect.y, rect.width - 12, cell};
    // Clears the frame line only behind the text and its two spaces, at most the label's width, so
    // the line goes on to the right of a short title.
    picture.Fill(PixelRect{label.x, label.y, std::min(label.width, MeasureLine(*font, Utf8ToWindows1252(text))), cell},
                 dialog_colour::kFace);
    DrawLabel(picture, font, text, label, Enabled(), TextLayout::kLine);
}

}  // namespace vardo::platform
