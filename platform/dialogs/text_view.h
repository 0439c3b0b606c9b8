#pragma once
// A multi-line, read-only text view with a border and a vertical scroll
// bar: the system's read-only edit. Lines end at CR LF and wrap at words to
// the view's width; a word longer than a line breaks where it no longer
// fits. The wheel (three lines a notch), the arrow keys (a
// line), Page Up and Page Down (a page), Home and End (the top and the
// end), and the scroll bar's arrows, track and thumb scroll it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs/dialog_controls.h"
#include "platform/dialogs/scroll_bar.h"

namespace vardo::platform {

class TextView final : public Control {
public:
    static constexpr int32_t kLinesPerNotch = 3;

    TextView(int32_t id, const PixelRect& rect, std::string text) : Control(id, rect, std::move(text)) {}

    // The first line in view.
    int32_t FirstLine() const;
    // The lines the text wraps into, each in the font's character set.
    std::vector<std::string> Lines() const;
    int32_t LinesInView() const;

    bool TakesFocus() const override { return true; }
    std::optional<int32_t> OnMouseDown(int32_t x, int32_t y) override;
    std::optional<int32_t> OnMouseDrag(int32_t x, int32_t y) override;
    std::optional<int32_t> OnMouseUp(int32_t x, int32_t y) override;
    std::optional<int32_t> OnWheel(int32_t notches) override;
    std::optional<int32_t> OnKey(const DialogInput& input) override;
    void CancelPress() override { bar_.Release(); }
    void Paint(TrueColourPicture& picture, const ControlPaint& paint) const override;

private:
    // Lays the text out again when the text or the rectangle changed.
    void Layout() const;
    PixelRect TextArea() const;
    void ScrollTo(int32_t line);

    mutable VerticalScrollBar bar_;
    mutable std::vector<std::string> lines_;
    mutable std::string laid_out_text_;
    mutable PixelRect laid_out_rect_;
    mutable bool laid_out_ = false;
};

}  // namespace vardo::platform
