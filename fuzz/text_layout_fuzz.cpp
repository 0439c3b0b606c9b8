// Text layout over untrusted texts, fonts and boxes: a box of any size and
// alignment, a font of glyphs of any widths (none, zero and the widest
// included), up to two font escapes, and any text. Every pass over it
// (lines, fitting, scrolling, caret moves, hit tests, the drawing walk)
// must finish, and what is drawn stays inside a guarded destination.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/actors/text/font_actor.h"
#include "engine/actors/text/text_layout.h"
#include "engine/devices/pictures/blit.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/guarded_picture.h"

using namespace vardo;

namespace {

// Big-endian pair: bytes 0xFF, 0xFE give -2. The high byte is read in its own statement because
// the operands of | have no fixed order, and two reads in one expression could swap the bytes.
int16_t TakeInt16(fuzz::FuzzInput& input) {
    const uint16_t high = input.TakeByte();
    return static_cast<int16_t>(high << 8 | input.TakeByte());
}

// Widths that matter, and any other.
int32_t GlyphWidth(uint8_t choice) {
    // Three of every eight choices hit the edge widths; the rest give choice / 8, at most 31. For
    // example 43 has remainder 3 and gives width 5, while 3 gives another zero width.
    switch (choice % 8) {
        case 0: return 0;
        case 1: return kMaxBitmapWidth;
        case 2: return 1;
        default: return choice / 8;
    }
}

std::unique_ptr<MemoryBitmap> GlyphPicture(int32_t width, int32_t height) {
    const BitmapInfo info{width, height, BitmapType::kKeyed, static_cast<int16_t>(RowStride(width)), nullptr};
    // The stride is widened before the multiplication, so the buffer size is computed in size_t.
    return std::make_unique<MemoryBitmap>(
        info, std::make_unique<PixelBuffer>(static_cast<size_t>(RowStride(width)) * height, 3));
}

void AddGlyphs(fuzz::FuzzInput& input, FontActor& font) {
    const int count = input.TakeByte() % 12;
    // Codes aren't checked for repeats, so one font may be given the same code twice, and a count
    // of 0 leaves it without these glyphs.
    for (int i = 0; i < count; ++i) {
        const uint16_t code = input.TakeByte();
        const int32_t width = GlyphWidth(input.TakeByte());
        const int32_t height = input.TakeByte() % 40;
        // Going through int8_t keeps the sign: byte 0xFF means -1 here, not 255.
        const int16_t spacing = static_cast<int8_t>(input.TakeByte());
        const int16_t baseline = static_cast<int8_t>(input.TakeByte());
        font.AddGlyph(code, spacing, baseline, GlyphPicture(width, height));
    }
    if ((input.TakeByte() & 1) != 0) font.AddGlyph(FontActor::kCaretCode, -1, 0, GlyphPicture(2, 12));
    font.Activate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    TextLayout::Box box;
    // The remainder keeps its sign, so the first two values lie in -79..79 and -59..59, while the
    // last two span the full 16-bit range and may be negative until Normalise.
    box.bounds = Rect(TakeInt16(input) % 80, TakeInt16(input) % 60, TakeInt16(input), TakeInt16(input));
    box.bounds.Normalise();
    const uint16_t alignments[] = {text_alignment::kLeft, text_alignment::kRight, text_alignment::kCentre,
                                   text_alignment::kTop, text_alignment::kBottom, 0};
    // Both axes draw from the same table, so a vertical code or 0 can land on the horizontal axis
    // and the reverse.
    box.horizontal = alignments[input.TakeByte() % 6];
    box.vertical = alignments[input.TakeByte() % 6];
    box.first_visible_line = input.TakeByte();

    const uint8_t choices = input.TakeByte();
    FontActor font(1, nullptr);
    FontActor other(2, nullptr);
    AddGlyphs(input, font);
    AddGlyphs(input, other);
    std::vector<std::string> escape_texts;
    std::vector<ResolvedEscape> escapes;
    for (int i = 0; i < (choices & 3); ++i) {
        escape_texts.push_back(std::string{'\\', static_cast<char>(input.TakeByte())});
    }
    // Filled only after escape_texts has stopped growing, since a push_back may move its strings
    // and invalidate references into them. Only the first escape gets a font; later ones carry
    // null.
    for (size_t i = 0; i < escape_texts.size(); ++i) escapes.push_back({escape_texts[i], i == 0 ? &other : nullptr});
    const std::string text(reinterpret_cast<const char*>(input.Rest()), input.RestSize());

    const TextLayout layout(text, (choices & 4) != 0 ? nullptr : &font, escapes, box);
    const int32_t length = layout.Length();
    int32_t covered = 0;
    for (const TextLine& line : layout.Lines()) {
        // Lines must tile the text without gaps, overlaps or empty lines: lengths 4 and 3 need
        // starts 0 and 4 and a total of 7.
        if (line.start != covered || line.length < 1) std::abort();
        covered += line.length;
    }
    if (covered != length) std::abort();
    if (layout.FittingLength(box.bounds.width) > length) std::abort();
    layout.CountEscapeChars();
    for (int32_t caret : {0, length / 2, length}) {
        layout.ScrolledToCaret(caret);
        int32_t moved = caret;
        // The caret is judged only when the move reports success; length itself is valid, being
        // the place after the last character.
        if (layout.MoveCaretLine(-1, moved) && (moved < 0 || moved > length)) std::abort();
        moved = caret;
        if (layout.MoveCaretLine(1, moved) && (moved < 0 || moved > length)) std::abort();
    }
    if (layout.CharIndexAt(Point(box.bounds.x + 10, box.bounds.y + 10)) > length) std::abort();

    fuzz::GuardedPicture destination;
    uint16_t pen_x = 0;
    int32_t baseline = 0;
    layout.Walk(
        [&](const TextStep& step) {
            if (step.glyph == nullptr || step.glyph->bitmap == nullptr) return;
            // Converts the baseline to the picture's top edge: baseline 20 with 12 rows above it
            // draws from y = 8.
            const Point at(step.pen_x, step.baseline - step.glyph->RowsAboveBaseline());
            DrawBitmap(at, *step.glyph->bitmap, 1.0, nullptr, &destination.Target());
        },
        pen_x, baseline);
    destination.CheckGuards();
    return 0;
}
