#pragma once
// The text tool (tool 13): a click marks where a text begins (the bottom of
// its first line), and the keys typed then build the text, wrapped at words
// at the image's right edge and drawn into the overlay in the current
// colour, again on every key. A caret shows where the next character goes:
// it is drawn straight into the target and never enters an image, so any
// render of its area erases it.
//
// Text that would reach too far below the image is refused character by
// character, with a beep. Colour, font, size and style changes draw the
// text being typed again. The entry ends at the next click or when the tool
// finishes; what was typed stays in the overlay, undoable, until the next
// operation commits it.
//
// The tool's font settings are its own, kept for its life, apart from the
// banner's of the drawing. It draws with the process's fonts and beeps with
// its beeper (platform/fonts/font.h, platform/beeper.h).

#include <cstdint>
#include <string>
#include <vector>

#include "easel/surface/easel_tool.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

struct TextStyle {
    bool underline = false;
    bool italic = false;
    bool bold = false;

    bool operator==(const TextStyle&) const = default;
};

struct TextFont {
    String name = "Arial";
    // The height of a character, in pixels.
    int16_t size = 10;
    TextStyle style;
};

// The key codes the tool takes; any other is ignored.
namespace text_keys {
inline constexpr int32_t kBackspace = 8;
inline constexpr int32_t kNewLine = 13;  // puts character 10 in the text
inline constexpr int32_t kFirstCharacter = 32;
inline constexpr int32_t kLastCharacter = 255;
inline constexpr int32_t kCaretLeft = 256;
inline constexpr int32_t kCaretRight = 257;
}  // namespace text_keys

class TextTool final : public EaselTool {
public:
    // The sizes the size list tries.
    static constexpr int16_t kSmallestListedSize = 10;
    static constexpr int16_t kLargestListedSize = 72;

    ToolCode Code() const override { return ToolCode::kText; }

    // Commits the last operation and starts an empty text at the point.
    Rect MouseDown(const ToolContext& context, Point point) override;
    Rect KeyPress(const ToolContext& context, int32_t key) override;
    // The entry ends; the text stays in the overlay. Answers the overlay extent.
    Rect Finish(const ToolContext& context, FinishReason reason) override;
    // Draws the caret again.
    void ViewChanged(EaselDocumentBase& document, Bitmap& target) override;
    // Stores the colour, then draws the text again in it.
    Rect SetColour(const ToolContext& context, int32_t colour, bool glitter) override;

    // Each stores its value, then draws the text again with it.
    Rect SetFont(const ToolContext& context, const String& name);
    Rect SetSize(const ToolContext& context, int16_t size);
    Rect SetStyle(const ToolContext& context, TextStyle style);

    const TextFont& Font() const { return font_; }
    // The families that have a face lighter than bold (Windows-1252 names).
    std::vector<std::string> ListFonts() const;
    // Of the sizes 10 to 72, in the tool's font at the normal weight, those
    // whose line height differs from the size before: the sizes that look
    // different. None without a font name.
    std::vector<int16_t> ListSizes() const;
    // Every style can be had.
    static TextStyle ListStyles() { return TextStyle{true, true, true}; }

    // Draws the text into the bitmap in the current colour, wrapped at words
    // at its right edge, the bottom of the first line at `position`, and
    // answers the text's box: from (x, y − line height), as high as its lines
    // and as wide as the widest line plus 4, raised to a multiple of 32.
    // Only the box's part inside the bitmap is drawn. An empty text, or one
    // no font can draw, draws nothing and answers an empty rectangle.
    Rect RenderText(Bitmap& target, Point position, std::string_view text, const TextFont& font) const;

    // The entry: its text (Windows-1252), the caret's place in it, and where
    // it was clicked (image coordinates).
    const std::string& Text() const { return text_; }
    int32_t Caret() const { return caret_; }
    Point Position() const { return position_; }

private:
    // Applies an editing key; false for a backspace that removed nothing.
    bool Apply(int32_t key);
    // Empties the overlay and draws the text into it; answers its box.
    Rect RenderIntoOverlay(const ToolContext& context) const;
    // The area of the box and the last overlay extent shown, with the caret
    // drawn over it; it becomes the overlay extent and is answered.
    Rect Show(const ToolContext& context, const Rect& box);
    // Commits first when nothing has been typed, then draws the text again.
    Rect DrawAgain(const ToolContext& context);
    // Draws the caret into the target when it falls inside; answers the
    // area it covers, in image coordinates.
    Rect DrawCaret(EaselDocumentBase& document, Bitmap& target) const;

    TextFont font_;
    std::string text_;
    int32_t caret_ = 0;
    Point position_;
};

}  // namespace vardo
