#pragma once
// A single-line edit field with a border: a caret, a selection, typing,
// Backspace, Delete, Home, End and the arrows (Shift extends the
// selection), a click that places the caret and a drag that selects, and a
// text that scrolls sideways to keep the caret in view. Its characters are
// those of the font's character set (Windows-1252), one position each;
// what that set cannot hold is not taken. With the capitals-only style
// every letter it takes becomes a capital.
//
// Every change of its text, typed or set, tells `on_change` at once, one
// notice a character typed, so that the owner may look at each step and
// set the text again.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dialogs/dialog_controls.h"

namespace vardo::platform {

class EditField final : public Control {
public:
    EditField(int32_t id, const PixelRect& rect, bool capitals_only)
        : Control(id, rect), capitals_only_(capitals_only) {}

    // The text as the field holds it, one byte a character (Windows-1252);
    // Text() is the same in UTF-8.
    const std::string& Characters() const { return characters_; }
    // Replaces the text (UTF-8), the caret at its start, and tells on_change.
    void SetEditText(std::string_view utf8);
    // The field's text goes through SetEditText alone.
    void SetText(std::string) = delete;

    int32_t SelectionStart() const { return std::min(anchor_, caret_); }
    int32_t SelectionEnd() const { return std::max(anchor_, caret_); }
    int32_t Caret() const { return caret_; }
    // Kept inside the text; the caret goes to the end.
    void SetSelection(int32_t start, int32_t end);
    // The first character in view.
    int32_t FirstShown() const { return first_shown_; }

    std::function<void(EditField&)> on_change;

    bool TakesFocus() const override { return true; }
    std::optional<int32_t> OnMouseDown(int32_t x, int32_t y) override;
    std::optional<int32_t> OnMouseDrag(int32_t x, int32_t y) override;
    std::optional<int32_t> OnKey(const DialogInput& input) override;
    void OnTabbedInto() override { SetSelection(0, static_cast<int32_t>(characters_.size())); }
    void Paint(TrueColourPicture& picture, const ControlPaint& paint) const override;

private:
    void Store(std::string characters);
    void ReplaceSelection(std::string_view with);
    void MoveCaret(int32_t to, bool extend);
    int32_t PositionAt(int32_t x) const;
    PixelRect TextArea() const;
    void KeepCaretInView();
    void Notify();

    bool capitals_only_;
    std::string characters_;
    int32_t anchor_ = 0;
    int32_t caret_ = 0;
    int32_t first_shown_ = 0;
};

// A Windows-1252 character as a capital (ASCII and the set's own letters);
// other characters come back as they are.
uint8_t CapitalOf(uint8_t character);

}  // namespace vardo::platform
