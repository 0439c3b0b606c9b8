/*
 * Edits one line of text held as single bytes, so a byte index is also a caret position. Keys,
 * clicks and drags end in MoveCaret or ReplaceSelection; each change of the text goes through
 * Store, then the caret is set and scrolled into view, and on_change is told last. The selection
 * is the span between anchor_ and caret_, in either order, and is empty when they are equal.
 * Painting and hit testing both measure from first_shown_, so what is drawn and what is clicked
 * agree.
 */
#include "platform/dialogs/edit_field.h"

#include <algorithm>

#include "platform/dialogs/picture_text.h"
#include "platform/fonts/wrapped_text.h"
#include "platform/windows_1252.h"

namespace vardo::platform {
namespace {

constexpr int32_t kBorder = 2;
constexpr int32_t kMargin = 1;
constexpr uint32_t kSelectionFace = Rgb(0x00, 0x00, 0x80);

int32_t Width(const DialogFont* font, std::string_view characters) {
    return font != nullptr && font->Face() != nullptr ? MeasureLine(*font->Face(), characters) : 0;
}

}  // namespace

uint8_t CapitalOf(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
    // The accented small letters lie 0x20 above their capitals, so 0xE9 gives 0xC9. 0xF7 is the
    // division sign, which would turn into the multiplication sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 0x20);
    switch (c) {
        case 0x9A: return 0x8A;  // š
        case 0x9C: return 0x8C;  // œ
        case 0x9E: return 0x8E;  // ž
        // Subtracting 0x20 here would give 0xDF, the sharp s, so this capital is looked up.
        case 0xFF: return 0x9F;  // ÿ
        default: return c;
    }
}

// A rectangle 100 by 20 leaves a text area 94 by 16: the border takes 2 pixels on every side, the
// margin 1 more at left and right.
PixelRect EditField::TextArea() const {
    const PixelRect inside = InsetRect(Rect(), kBorder);
    return PixelRect{inside.x + kMargin, inside.y, inside.width - 2 * kMargin, inside.height};
}

// Keeps the bytes and the control's UTF-8 text in step. It leaves the caret, anchor and scroll
// position alone, so a caller must bring them back inside the new text before they are used.
void EditField::Store(std::string characters) {
    if (capitals_only_) {
        for (char& c : characters) c = static_cast<char>(CapitalOf(static_cast<uint8_t>(c)));
    }
    characters_ = std::move(characters);
    Control::SetText(Windows1252ToUtf8(characters_));
    Changed();
}

void EditField::Notify() {
    if (on_change) on_change(*this);
}

void EditField::SetEditText(std::string_view utf8) {
    Store(Utf8ToWindows1252(utf8));
    anchor_ = caret_ = 0;
    first_shown_ = 0;
    KeepCaretInView();
    // Comes last because the handler may read the field or set its text again, which re-enters
    // this method.
    Notify();
}

void EditField::SetSelection(int32_t start, int32_t end) {
    const int32_t size = static_cast<int32_t>(characters_.size());
    // The ends are clamped but not sorted: a start after the end leaves the caret at the left of
    // the selection.
    anchor_ = std::clamp(start, 0, size);
    caret_ = std::clamp(end, 0, size);
    KeepCaretInView();
    Changed();
}

void EditField::KeepCaretInView() {
    first_shown_ = std::clamp(first_shown_, 0, static_cast<int32_t>(characters_.size()));
    if (caret_ < first_shown_) first_shown_ = caret_;
    const DialogFont* font = FontOfDialog();
    const int32_t room = TextArea().width;
    // Scrolls a character at a time until the text before the caret is narrower than the area,
    // which leaves a pixel column for the caret. It stops at the caret even when the area has no
    // width.
    while (first_shown_ < caret_ &&
           Width(font, std::string_view(characters_).substr(first_shown_, caret_ - first_shown_)) >= room) {
        ++first_shown_;
    }
}

void EditField::ReplaceSelection(std::string_view with) {
    const int32_t start = SelectionStart();
    std::string changed = characters_;
    changed.replace(start, SelectionEnd() - start, with);
    Store(std::move(changed));
    // Positions count bytes, and making capitals keeps the length, so the caret lands just after
    // the inserted text.
    anchor_ = caret_ = start + static_cast<int32_t>(with.size());
    KeepCaretInView();
    Notify();
}

void EditField::MoveCaret(int32_t to, bool extend) {
    caret_ = std::clamp(to, 0, static_cast<int32_t>(characters_.size()));
    if (!extend) anchor_ = caret_;
    KeepCaretInView();
    Changed();
}

// Splits each character at its middle. With widths 8 and 6 from the first shown character, the
// middles are 4 and 11, so offset 5 gives the boundary between the two. A point left of the text
// gives first_shown_, one past the last middle the end.
int32_t EditField::PositionAt(int32_t x) const {
    const DialogFont* font = FontOfDialog();
    const int32_t offset = x - TextArea().x;
    const int32_t size = static_cast<int32_t>(characters_.size());
    // The boundary nearest the point.
    for (int32_t position = first_shown_; position < size; ++position) {
        const int32_t before = Width(font, std::string_view(characters_).substr(first_shown_, position - first_shown_));
        const int32_t after = Width(font, std::string_view(characters_).substr(first_shown_, position + 1 - first_shown_));
        if (offset < (before + after) / 2) return position;
    }
    return size;
}

std::optional<int32_t> EditField::OnMouseDown(int32_t x, int32_t) {
    MoveCaret(PositionAt(x), false);
    return std::nullopt;
}

std::optional<int32_t> EditField::OnMouseDrag(int32_t x, int32_t) {
    MoveCaret(PositionAt(x), true);
    return std::nullopt;
}

std::optional<int32_t> EditField::OnKey(const DialogInput& input) {
    if (input.kind == DialogInput::Kind::kText) {
        // One character at a time, each change told on its own.
        for (const char c : Utf8ToWindows1252(input.text)) {
            // Control characters are not text; the cast keeps bytes from 0x80 up from counting as
            // negative where char is signed.
            if (static_cast<uint8_t>(c) < 0x20) continue;
            ReplaceSelection(std::string_view(&c, 1));
        }
        return std::nullopt;
    }
    const int32_t size = static_cast<int32_t>(characters_.size());
    const bool selected = SelectionStart() != SelectionEnd();
    switch (input.key) {
        case DialogKey::kBackspace:
            if (!selected) {
                if (caret_ == 0) break;
                // Selecting the one character before the caret lets ReplaceSelection delete it as
                // it would a selection. At the start of the text nothing changes and on_change is
                // not told.
                anchor_ = caret_ - 1;
            }
            ReplaceSelection({});
            break;
        case DialogKey::kDelete:
            if (!selected) {
                if (caret_ == size) break;
                anchor_ = caret_ + 1;
            }
            ReplaceSelection({});
            break;
        case DialogKey::kHome: MoveCaret(0, input.shift); break;
        case DialogKey::kEnd: MoveCaret(size, input.shift); break;
        case DialogKey::kLeft:
            // Without Shift an arrow only collapses a selection to the edge on its side. MoveCaret
            // clamps, so a step past either end stays put.
            MoveCaret(!input.shift && selected ? SelectionStart() : caret_ - 1, input.shift);
            break;
        case DialogKey::kRight:
            MoveCaret(!input.shift && selected ? SelectionEnd() : caret_ + 1, input.shift);
            break;
        default: break;
    }
    return std::nullopt;
}

void EditField::Paint(TrueColourPicture& picture, const ControlPaint& paint) const {
    DrawSunkenFrame(picture, Rect());
    picture.Fill(InsetRect(Rect(), kBorder), Enabled() ? dialog_colour::kHighlight : dialog_colour::kFace);
    const Font* font = paint.font.Face();
    if (font == nullptr) return;
    const PixelRect area = TextArea();
    const int32_t cell = paint.font.TextHeight();
    const int32_t top = area.y + (area.height - cell) / 2;
    const std::string_view shown = std::string_view(characters_).substr(first_shown_);
    // A position scrolled out at the left maps to the area's left edge.
    const auto x_of = [&](int32_t position) {
        return area.x + MeasureLine(*font, shown.substr(0, std::max(position - first_shown_, 0)));
    };
    const uint32_t colour = Enabled() ? dialog_colour::kText : dialog_colour::kGreyText;
    DrawTextInBox(picture, *font, Windows1252ToUtf8(shown), PixelRect{area.x, top, area.width, cell}, colour,
                  TextLayout::kLine);
    if (!paint.focused) return;
    const int32_t start = std::max(SelectionStart(), first_shown_);
    const int32_t end = SelectionEnd();
    if (end > start) {
        // The selected part is drawn a second time, over the plain text, in white on the selection
        // colour, and its background is clipped to the area.
        const PixelRect marked = PixelRect{x_of(start), top, x_of(end) - x_of(start), cell}.Intersection(area);
        picture.Fill(marked, kSelectionFace);
        DrawTextInBox(picture, *font, Windows1252ToUtf8(std::string_view(characters_).substr(start, end - start)),
                      PixelRect{x_of(start), top, marked.width, cell}, dialog_colour::kHighlight, TextLayout::kLine);
    }
    const int32_t caret_x = x_of(caret_);
    if (area.Contains(caret_x, top)) picture.Fill(PixelRect{caret_x, top, 1, cell}, dialog_colour::kText);
}

}  // namespace vardo::platform
