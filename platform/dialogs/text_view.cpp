/*
 * Breaks the control's text into lines that fit the view, draws those in view and scrolls them
 * with the bar. Layout fills lines_ and gives the bar its place and range; these are mutable, so
 * that Paint and the const readers can bring them up to date before using them. Mouse, wheel and
 * key input only moves the bar's position, and Changed is called when it did move. Paint then
 * takes the bar's position as the index of its first line.
 */
#include "platform/dialogs/text_view.h"

#include <algorithm>
#include <string_view>

#include "platform/fonts/one_bit_image.h"
#include "platform/fonts/wrapped_text.h"
#include "platform/windows_1252.h"

namespace vardo::platform {
namespace {

constexpr int32_t kBorder = 2;
constexpr int32_t kMargin = 1;

// A line still wider than the view (one word longer than a line) breaks
// before the character that no longer fits, as the system's edit breaks it;
// otherwise its end would be out of reach, with no sideways scrolling.
void AddBrokenAtWidth(const Font& font, std::string_view line, int32_t width, std::vector<std::string>& lines) {
    while (!line.empty()) {
        // At least one character is taken each time, even if it is wider than the view, or the
        // loop would never end.
        size_t fits = 1;
        while (fits < line.size() && MeasureLine(font, line.substr(0, fits + 1)) <= width) ++fits;
        lines.emplace_back(line.substr(0, fits));
        line.remove_prefix(fits);
    }
}

}  // namespace

PixelRect TextView::TextArea() const {
    const PixelRect inside = InsetRect(Rect(), kBorder);
    // The bar's width is taken off whether or not there is anything to scroll, so the wrapping
    // width does not depend on the line count. An inside width of 96 leaves 96 - 16 - 2 = 78.
    return PixelRect{inside.x + kMargin, inside.y, inside.width - VerticalScrollBar::kWidth - 2 * kMargin,
                     inside.height};
}

void TextView::Layout() const {
    // The flag makes the first call go through even when the text and rectangle equal the empty
    // defaults; otherwise lines_ would stay without its one empty line.
    if (laid_out_ && laid_out_text_ == Text() && laid_out_rect_ == Rect()) return;
    laid_out_ = true;
    laid_out_text_ = Text();
    laid_out_rect_ = Rect();
    lines_.clear();
    const DialogFont* font = FontOfDialog();
    // One byte a character from here on, so a line can be cut at any offset without splitting a
    // character.
    const std::string text = Utf8ToWindows1252(Text());
    const PixelRect area = TextArea();
    // Only CR LF ends a line; each paragraph wraps at words.
    size_t start = 0;
    // With <= rather than <, empty text gives one empty line, and "a" followed by CR LF gives two:
    // "a" and an empty one.
    while (start <= text.size()) {
        const size_t end = text.find("\r\n", start);
        const std::string_view paragraph =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Without a face nothing can be measured, so the paragraph stays whole; an empty one still
        // takes up a line.
        if (font == nullptr || font->Face() == nullptr || paragraph.empty()) {
            lines_.emplace_back(paragraph);
        } else {
            for (const TextLine& line : WrapText(*font->Face(), paragraph, area.width).lines) {
                const std::string_view characters = paragraph.substr(line.start, line.length);
                if (line.width <= area.width || characters.size() < 2) {
                    lines_.emplace_back(characters);
                } else {
                    AddBrokenAtWidth(*font->Face(), characters, area.width, lines_);
                }
            }
        }
        if (end == std::string::npos) break;
        start = end + 2;
    }
    const PixelRect inside = InsetRect(Rect(), kBorder);
    bar_.Place(PixelRect{inside.x + inside.width - VerticalScrollBar::kWidth, inside.y, VerticalScrollBar::kWidth,
                         inside.height});
    bar_.SetRange(static_cast<int32_t>(lines_.size()), LinesInView());
}

int32_t TextView::LinesInView() const {
    const DialogFont* font = FontOfDialog();
    const int32_t cell = font != nullptr ? std::max(font->TextHeight(), 1) : 1;
    // Only whole lines count: a height of 100 with cells of 13 gives 7. Both floors of 1 matter:
    // one avoids dividing by zero, the other keeps a page from being empty.
    return std::max(TextArea().height / cell, 1);
}

std::vector<std::string> TextView::Lines() const {
    Layout();
    return lines_;
}

int32_t TextView::FirstLine() const {
    Layout();
    return bar_.Position();
}

void TextView::ScrollTo(int32_t line) {
    Layout();
    if (bar_.SetPosition(line)) Changed();
}

std::optional<int32_t> TextView::OnMouseDown(int32_t x, int32_t y) {
    Layout();
    if (bar_.Press(x, y)) Changed();
    return std::nullopt;
}

std::optional<int32_t> TextView::OnMouseDrag(int32_t, int32_t y) {
    if (bar_.Drag(y)) Changed();
    return std::nullopt;
}

std::optional<int32_t> TextView::OnMouseUp(int32_t, int32_t) {
    bar_.Release();
    return std::nullopt;
}

std::optional<int32_t> TextView::OnWheel(int32_t notches) {
    ScrollTo(FirstLine() - notches * kLinesPerNotch);
    return std::nullopt;
}

std::optional<int32_t> TextView::OnKey(const DialogInput& input) {
    if (input.kind != DialogInput::Kind::kKeyDown) return std::nullopt;
    // FirstLine lays the text out, so the page and last position used below are current.
    const int32_t first = FirstLine();
    const int32_t page = LinesInView();
    switch (input.key) {
        case DialogKey::kUp: ScrollTo(first - 1); break;
        case DialogKey::kDown: ScrollTo(first + 1); break;
        case DialogKey::kPageUp: ScrollTo(first - page); break;
        case DialogKey::kPageDown: ScrollTo(first + page); break;
        case DialogKey::kHome: ScrollTo(0); break;
        case DialogKey::kEnd: ScrollTo(bar_.LastPosition()); break;
        default: break;
    }
    return std::nullopt;
}

void TextView::Paint(TrueColourPicture& picture, const ControlPaint& paint) const {
    Layout();
    DrawSunkenFrame(picture, Rect());
    const PixelRect inside = InsetRect(Rect(), kBorder);
    picture.Fill(inside, dialog_colour::kHighlight);
    bar_.Paint(picture, Enabled());
    const Font* font = paint.font.Face();
    const PixelRect area = TextArea().Intersection(picture.Bounds());
    if (font == nullptr || area.IsEmpty()) return;
    OneBitImage bits(area.width, area.height);
    const int32_t cell = std::max(paint.font.TextHeight(), 1);
    // Zero, or negative when the picture's edge cuts the view: a text area starting at y = -5 is
    // clipped to 0, and its first row is drawn at -5.
    const int32_t top = TextArea().y - area.y;
    const int32_t left = TextArea().x - area.x;
    // One row more than the whole lines in view, for the line partly showing at the bottom.
    for (int32_t row = 0; row <= LinesInView(); ++row) {
        const size_t index = static_cast<size_t>(bar_.Position() + row);
        if (index >= lines_.size()) break;
        DrawTextLine(*font, lines_[index], bits, left, top + row * cell);
    }
    const uint32_t colour = Enabled() ? dialog_colour::kText : dialog_colour::kGreyText;
    for (int32_t y = 0; y < area.height; ++y) {
        for (int32_t x = 0; x < area.width; ++x) {
            if (bits.IsSet(x, y)) picture.Set(area.x + x, area.y + y, colour);
        }
    }
}

}  // namespace vardo::platform
