/*
 * Draws text in two steps: the font code sets bits in a one-bit image as large as the visible part
 * of the box, then each set bit is written to the picture in the given colour. Other pixels keep
 * what they had, so a background has to be filled beforehand.
 */
#include "platform/dialogs/picture_text.h"

#include <string>

#include "platform/fonts/one_bit_image.h"
#include "platform/fonts/wrapped_text.h"
#include "platform/windows_1252.h"

namespace vardo::platform {

void DrawTextInBox(TrueColourPicture& picture, const Font& font, std::string_view utf8_text, const PixelRect& box,
                   uint32_t colour, TextLayout layout) {
    const PixelRect inside = box.Intersection(picture.Bounds());
    if (inside.IsEmpty()) return;
    const std::string text = Utf8ToWindows1252(utf8_text);
    // Drawn into the part of the box inside the picture, so that whatever
    // runs past either is cut.
    OneBitImage bits(inside.width, inside.height);
    // Zero or negative: a box at x -10 cut to start at 0 gives -10, which loses the text's first
    // 10 columns.
    const int32_t left = box.x - inside.x;
    const int32_t top = box.y - inside.y;
    switch (layout) {
        case TextLayout::kLine:
            DrawTextLine(font, text, bits, left, top);
            break;
        case TextLayout::kCentredLine:
            // Centred in the whole box, not its visible part.
            DrawTextLine(font, text, bits, left + (box.width - MeasureLine(font, text)) / 2,
                         top + (box.height - font.Metrics().CellHeight()) / 2);
            break;
        case TextLayout::kWrapped:
            DrawWrappedText(font, text, WrapText(font, text, box.width), bits, left, top);
            break;
    }
    for (int32_t y = 0; y < inside.height; ++y) {
        for (int32_t x = 0; x < inside.width; ++x) {
            if (bits.IsSet(x, y)) picture.Set(inside.x + x, inside.y + y, colour);
        }
    }
}

}  // namespace vardo::platform
