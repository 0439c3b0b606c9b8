/*
 * Breaks a text into lines that fit a box and answers from them where lines stand, which character
 * is under a point, and where the caret and scroll go. The constructor does the breaking once, and
 * the position, caret and scroll methods read its line list. Escapes take no width and switch the
 * font, so the font is carried from character to character and each line records the one it starts
 * with. Vertical measures come from the base font alone, even where an escape's font is in force.
 * Nothing here scrolls or moves the text: new values are returned for the caller to store.
 */
#include "engine/actors/text/text_layout.h"

#include <algorithm>
#include <cstdint>

#include "engine/actors/text/font_actor.h"

namespace vardo {

namespace {

constexpr uint8_t kSpace = ' ';

// Returns a view of the same characters, not a copy, so they must outlive it.
std::string_view UpToZero(std::string_view text) {
    const size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const FontActor* font, std::span<const ResolvedEscape> escapes,
                       const Box& box)
    : text_(UpToZero(text)), font_(font), escapes_(escapes), box_(box) {
    // LineLength moves current on to the font in force at the next line's start. It takes at least
    // one character while text remains, so the loop ends. An empty text gets no line, and a line
    // break at the very end opens no further one.
    const FontActor* current = font_;
    for (int32_t start = 0; start < Length();) {
        TextLine line;
        line.start = start;
        line.font = current;
        line.length = LineLength(start, current);
        lines_.push_back(line);
        start += line.length;
    }
}

// The first match in list order wins, so an escape that begins a longer one hides it if listed
// earlier. Empty escapes are skipped because they would match everywhere with length 0 and stall
// CountEscapeChars. Without a match, font and length stay untouched.
bool TextLayout::MatchEscape(int32_t position, const FontActor*& font, int32_t& length) const {
    const std::string_view rest = text_.substr(static_cast<size_t>(position));
    for (const ResolvedEscape& escape : escapes_) {
        if (escape.text.empty() || !rest.starts_with(escape.text)) continue;
        font = escape.font;
        length = static_cast<int32_t>(escape.text.size());
        return true;
    }
    return false;
}

int32_t TextLayout::CountEscapeChars() const {
    int32_t inside = 0;
    for (int32_t i = 0; i < Length();) {
        const FontActor* font = nullptr;
        int32_t length = 0;
        if (MatchEscape(i, font, length)) {
            inside += length;
            i += length;
        } else {
            ++i;
        }
    }
    return inside;
}

const Glyph* TextLayout::GlyphOf(uint16_t code, const FontActor* font) {
    return font != nullptr ? font->FindGlyph(code) : nullptr;
}

// A space without a glyph still takes the font's average width, while other characters without one
// take none.
uint16_t TextLayout::Advance(uint8_t character, const FontActor* font) {
    if (const Glyph* glyph = GlyphOf(character, font)) return glyph->Advance();
    if (character == kSpace && font != nullptr) return font->AverageWidth();
    return 0;
}

uint16_t TextLayout::TextWidth(int32_t start, int32_t count, const FontActor*& font) const {
    uint16_t width = 0;
    ForEachCharacter(start, std::min(start + count, Length()), font,
                     [&width](int32_t, uint8_t character, const FontActor* current) {
                         width = static_cast<uint16_t>(width + Advance(character, current));
                         return true;
                     });
    return width;
}

// Counts the leading characters that stay narrower than the box less both margins, ignoring line
// breaks. With glyphs 10 wide and a box of 30 plus the margins, the third character reaches the
// bound and the result is 2. Escape characters count in the result though they have no width.
int32_t TextLayout::FittingLength(int32_t box_width) const {
    const FontActor* font = font_;
    uint16_t width = 0;
    int32_t escape_end = 0;
    for (int32_t i = 0; i < Length(); ++i) {
        const FontActor* escape_font = nullptr;
        int32_t escape_length = 0;
        if (i >= escape_end && MatchEscape(i, escape_font, escape_length)) {
            font = escape_font;
            escape_end = i + escape_length;
        }
        // Characters inside an escape add nothing to the width before them.
        if (i >= escape_end) {
            width = static_cast<uint16_t>(width + Advance(static_cast<uint8_t>(text_[static_cast<size_t>(i)]), font));
        }
        if (static_cast<uint16_t>(width + 2 * kMargin) >= box_width) return i;
    }
    return Length();
}

int32_t TextLayout::LineLength(int32_t start, const FontActor*& font) const {
    const auto limit = static_cast<uint16_t>(box_.bounds.width - 2 * kMargin);
    // The scan may run past the break and through an escape there, so it works on a copy and font
    // is set only from the characters kept.
    const FontActor* current = font;
    uint16_t width = 0;
    int32_t space = -1;  // from the line's start
    int32_t length = Length() - start;
    ForEachCharacter(start, Length(), current, [&](int32_t i, uint8_t character, const FontActor* in_force) {
        if (IsLineBreak(character)) {
            length = i - start + 1;
            return false;
        }
        width = static_cast<uint16_t>(width + Advance(character, in_force));
        if (character == kSpace) space = i - start;
        // Reaching the limit already breaks the line. With a limit of 50 and characters 10 wide,
        // "ab cdef" stops at "d", goes back to the space at offset 2 and keeps the 3 characters
        // "ab ".
        if (width < limit) return true;
        if (character == kSpace) {
            // A space that reaches the limit stays at the end of this line rather than starting
            // the next.
            length = i - start + 1;
        } else if (space > 0) {
            length = space + 1;
        } else {
            // A character as wide as the limit on its own still takes its line.
            length = i > start ? i - start : 1;
        }
        return false;
    });
    // The font in force after the characters the line keeps.
    TextWidth(start, length, font);
    return length;
}

int32_t TextLayout::Ascent() const { return font_ != nullptr ? font_->Ascent() : 0; }
int32_t TextLayout::Descent() const { return font_ != nullptr ? font_->Descent() : 0; }
int32_t TextLayout::LineHeight() const { return font_ != nullptr ? font_->LineHeight() : 0; }

uint16_t TextLayout::LineX(uint16_t width) const {
    const Rect& bounds = box_.bounds;
    switch (box_.horizontal) {
        case text_alignment::kLeft: return static_cast<uint16_t>(bounds.x + kMargin);
        case text_alignment::kRight: return static_cast<uint16_t>(bounds.x + bounds.width - width - kMargin);
        case text_alignment::kCentre: return static_cast<uint16_t>(bounds.x + (bounds.width >> 1) - width / 2);
        default: return 0;
    }
}

uint16_t TextLayout::LineX(const TextLine& line) const {
    // TextWidth changes the font it is given, so it gets a copy and the line keeps its starting
    // font.
    const FontActor* font = line.font;
    return LineX(TextWidth(line.start, line.length, font));
}

int32_t TextLayout::FirstBaseline() const {
    const Rect& bounds = box_.bounds;
    const auto count = static_cast<int32_t>(lines_.size());
    int32_t baseline = 0;
    switch (box_.vertical) {
        case text_alignment::kBottom:
            // The last line's descent ends at the bottom margin and the other lines stack upwards.
            // Three lines of height 20 with descent 4 in a box 100 high at y 0 put the first
            // baseline at 56 less the margin.
            baseline = bounds.y + bounds.height - Descent() - LineHeight() * (count > 0 ? count - 1 : 0) - kMargin;
            break;
        case text_alignment::kCentre:
            baseline = bounds.y + bounds.height / 2 + LineHeight() / 2 -
                       static_cast<int16_t>(LineHeight() * count) / 2;
            break;
        default:  // top, and any value that names no alignment
            baseline = bounds.y + Ascent() + kMargin;
            break;
    }
    return baseline - int32_t{box_.first_visible_line} * LinePitch();
}

// Only the baseline is tested, so a glyph may still reach outside the box. ScrolledToCaret uses
// the same range, and the two must change together.
bool TextLayout::IsLineVisible(int32_t baseline) const {
    const Rect& bounds = box_.bounds;
    return baseline >= bounds.y + kMargin && baseline + kMargin < bounds.y + bounds.height;
}

int32_t TextLayout::CaretLine(int32_t caret) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (caret >= lines_[i].start && caret < lines_[i].start + lines_[i].length) return static_cast<int32_t>(i);
    }
    // A caret behind the last character belongs to the last line. The 0 for a text without lines
    // is no valid index, so callers check for that before using it.
    return lines_.empty() ? 0 : static_cast<int32_t>(lines_.size()) - 1;
}

// The text moves by whole lines from where it stands, just far enough for
// the caret's line to show, measured from that line's own baseline. Lines a
// bottom or centre alignment puts above the box are no scroll: counted as
// scrolled, they would move the text again at every key until the caret
// left the box. Aligned to the top, this is the first line that counting
// the lines above the box gives.
uint16_t TextLayout::ScrolledToCaret(int32_t caret) const {
    const int32_t pitch = LinePitch();
    if (lines_.empty() || pitch <= 0) return box_.first_visible_line;
    const Rect& bounds = box_.bounds;
    const int32_t baseline = Baseline(CaretLine(caret));
    const int64_t top = int64_t{bounds.y} + kMargin;                    // the highest baseline shown
    const int64_t bottom = int64_t{bounds.y} + bounds.height - kMargin;  // baselines shown lie above it
    int64_t first = box_.first_visible_line;
    // Rounds up to whole lines: a baseline 25 above the top at pitch 20 needs 2.
    if (baseline < top) first -= (top - baseline + pitch - 1) / pitch;
    // The bottom itself is outside the range, so a baseline exactly on it already moves one line,
    // and one 20 below it at pitch 20 moves two.
    if (baseline >= bottom) first += (baseline - bottom + pitch) / pitch;
    if (first == box_.first_visible_line) return box_.first_visible_line;
    const int64_t clamped = std::clamp<int64_t>(first, 0, UINT16_MAX);
    // A box lower than a line's pitch may show no line at any scroll: the
    // text stays rather than jump back and forth.
    const int64_t moved = int64_t{baseline} + (int64_t{box_.first_visible_line} - clamped) * pitch;
    if (clamped == first && !(moved >= top && moved < bottom)) return box_.first_visible_line;
    return static_cast<uint16_t>(clamped);
}

bool TextLayout::MoveCaretLine(int32_t direction, int32_t& caret) const {
    const int32_t line = CaretLine(caret);
    const int32_t target = line + direction;
    if (lines_.empty() || target < 0 || target >= static_cast<int32_t>(lines_.size())) return false;
    // The column counts characters from the line's start, escapes included, so the caret can shift
    // sideways where widths differ.
    const int32_t column = caret - lines_[static_cast<size_t>(line)].start;
    const TextLine& to = lines_[static_cast<size_t>(target)];
    if (column < to.length) {
        caret = to.start + column;
    } else {
        // Its last character; an empty line has only its start.
        caret = to.length > 0 ? to.start + to.length - 1 : to.start;
    }
    return true;
}

int32_t TextLayout::CharIndexAt(Point point) const {
    const auto x = static_cast<uint16_t>(point.x);
    int32_t found = -1;
    uint16_t end_pen_x = 0;
    int32_t end_baseline = 0;
    Walk(
        [&](const TextStep& step) {
            // The walk goes on after a hit, so this keeps the first one.
            if (found >= 0) return;
            if (point.y < step.baseline - Ascent() || point.y >= step.baseline + Descent()) return;
            if (step.glyph == nullptr && step.character != kSpace) return;
            const auto after = static_cast<uint16_t>(step.pen_x + step.advance);
            if (x >= step.pen_x && x < after) found = step.index;
        },
        end_pen_x, end_baseline);
    // A miss also gives 0, so callers can't tell it from a hit on the first character.
    return found >= 0 ? found : 0;
}

}  // namespace vardo
