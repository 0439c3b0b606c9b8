#pragma once
// How a text actor sets its text: lines broken to the width of its box,
// placed by the horizontal and vertical alignment, and scrolled by whole
// lines. Every pass over the text starts in the actor's font; a font escape
// met on the way is skipped (its characters take no width and draw
// nothing) and its font takes over until the next one.
//
// Widths, pen positions and their sums are unsigned 16-bit, as the title's
// layouts were made with: a line wider than its box wraps its pen position
// far off, where drawing clips it.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/runtime/core/geometry.h"

namespace vardo {

class FontActor;
struct Glyph;

namespace text_alignment {
inline constexpr uint16_t kLeft = 604;
inline constexpr uint16_t kRight = 605;
inline constexpr uint16_t kCentre = 606;  // both directions
inline constexpr uint16_t kTop = 608;
inline constexpr uint16_t kBottom = 609;
}  // namespace text_alignment

// An escape and the font it switches to (none when its actor is not a font).
struct ResolvedEscape {
    std::string_view text;
    const FontActor* font = nullptr;
};

struct TextLine {
    int32_t start = 0;
    int32_t length = 0;
    // The font in force at the line's start.
    const FontActor* font = nullptr;
};

// One character of a visible line, as a pass over the lines meets it.
struct TextStep {
    int32_t index = 0;
    uint8_t character = 0;
    const FontActor* font = nullptr;  // current font
    const Glyph* glyph = nullptr;     // the current font's, or none
    uint16_t pen_x = 0;               // before the character
    uint16_t advance = 0;
    int32_t baseline = 0;
};

class TextLayout {
public:
    // The margin kept inside the box on every side.
    static constexpr int32_t kMargin = 4;

    struct Box {
        Rect bounds;
        uint16_t horizontal = text_alignment::kLeft;
        uint16_t vertical = text_alignment::kTop;
        uint16_t first_visible_line = 0;
    };

    // The text ends at its first zero byte. The font may be none: the
    // layout then has no widths or heights.
    TextLayout(std::string_view text, const FontActor* font, std::span<const ResolvedEscape> escapes, const Box& box);

    std::string_view Text() const { return text_; }
    int32_t Length() const { return static_cast<int32_t>(text_.size()); }

    // The escape that starts at the position, if any: its font and length.
    bool MatchEscape(int32_t position, const FontActor*& font, int32_t& length) const;
    // Characters that lie inside escapes, scanning from the start.
    int32_t CountEscapeChars() const;

    // The pen's advance over a character in a font: its glyph's spacing and
    // width; a space without a glyph, the font's average width; else 0.
    static uint16_t Advance(uint8_t character, const FontActor* font);
    static bool IsLineBreak(uint8_t character) { return character == '\n' || character == '\r'; }
    // The font's glyph of the character, or none.
    static const Glyph* GlyphOf(uint16_t code, const FontActor* font);
    // The sum of the advances of `count` characters from `start`, in the
    // font in force there, which is updated past them.
    uint16_t TextWidth(int32_t start, int32_t count, const FontActor*& font) const;

    // How many characters from the start fit a box of the width with the
    // margins: the text is cut where its width and 8 first reach it.
    int32_t FittingLength(int32_t box_width) const;

    // The characters of the line from `start`: up to the text's end, up to
    // and with a line break ('\n', '\r'), or up to the width limit (after
    // the last space, else before the character that reached it). A line
    // holds at least one character. `font` is the one in force at the start
    // and becomes the one in force after the line.
    int32_t LineLength(int32_t start, const FontActor*& font) const;
    // The lines from the start to the text's end; none for an empty text.
    const std::vector<TextLine>& Lines() const { return lines_; }

    // The actor's font's metrics: line height and the pitch from one
    // baseline to the next.
    int32_t Ascent() const;
    int32_t Descent() const;
    int32_t LineHeight() const;
    int32_t LinePitch() const { return LineHeight() + 2; }

    // The pen x of a line of the width, by the horizontal alignment.
    uint16_t LineX(uint16_t width) const;
    // The pen x of a line, in the line's own fonts.
    uint16_t LineX(const TextLine& line) const;
    // Line 0's baseline by the vertical alignment, scrolled.
    int32_t FirstBaseline() const;
    int32_t Baseline(int32_t line) const { return FirstBaseline() + line * LinePitch(); }
    bool IsLineVisible(int32_t baseline) const;

    // The line that holds the caret: the first whose characters include
    // it, else the last. 0 without lines.
    int32_t CaretLine(int32_t caret) const;
    // The first visible line that shows the caret's line, from the current one.
    uint16_t ScrolledToCaret(int32_t caret) const;
    // The caret one line up (−1) or down (+1) at the same column, or the
    // line's last character when it is shorter; false (no move) past the
    // first or last line.
    bool MoveCaretLine(int32_t direction, int32_t& caret) const;

    // Every character of every visible line, in order, with the pen before
    // it; escapes are skipped in every line. Answers the pen x after the
    // last line walked and the baseline after the last line.
    template <typename Visit>
    void Walk(Visit&& visit, uint16_t& end_pen_x, int32_t& end_baseline) const;

    // The index of the character whose span on a visible line holds the
    // point, or 0.
    int32_t CharIndexAt(Point point) const;

private:
    // Calls visit(index, character, font) for each character of [start, end)
    // outside the escapes, while it answers true; `font` follows the escapes
    // met. False when the visit stopped it.
    template <typename Visit>
    bool ForEachCharacter(int32_t start, int32_t end, const FontActor*& font, Visit&& visit) const;

    std::string_view text_;
    const FontActor* font_;
    std::span<const ResolvedEscape> escapes_;
    Box box_;
    std::vector<TextLine> lines_;
};

template <typename Visit>
bool TextLayout::ForEachCharacter(int32_t start, int32_t end, const FontActor*& font, Visit&& visit) const {
    for (int32_t i = start; i < end;) {
        const FontActor* escape_font = nullptr;
        int32_t escape_length = 0;
        if (MatchEscape(i, escape_font, escape_length)) {
            font = escape_font;
            i += escape_length;
            continue;
        }
        if (!visit(i, static_cast<uint8_t>(text_[static_cast<size_t>(i)]), font)) return false;
        ++i;
    }
    return true;
}

template <typename Visit>
void TextLayout::Walk(Visit&& visit, uint16_t& end_pen_x, int32_t& end_baseline) const {
    uint16_t pen_x = LineX(uint16_t{0});
    int32_t baseline = FirstBaseline();
    for (const TextLine& line : lines_) {
        pen_x = LineX(line);
        const bool visible = IsLineVisible(baseline);
        const FontActor* font = line.font;
        ForEachCharacter(line.start, line.start + line.length, font,
                         [&](int32_t index, uint8_t character, const FontActor* current) {
                             if (!visible) return true;
                             TextStep step;
                             step.index = index;
                             step.character = character;
                             step.font = current;
                             step.glyph = GlyphOf(character, current);
                             step.pen_x = pen_x;
                             step.advance = Advance(character, current);
                             step.baseline = baseline;
                             visit(step);
                             pen_x = static_cast<uint16_t>(pen_x + step.advance);
                             return true;
                         });
        baseline += LinePitch();
    }
    end_pen_x = pen_x;
    end_baseline = baseline;
}

}  // namespace vardo
