/*
 * Builds a text from keys and shows it through the overlay. KeyPress edits text_ and caret_ in
 * Apply, RenderIntoOverlay draws the whole text afresh, and Show has the document render the
 * changed area into the target before the caret goes on top. Changes of colour, font, size and
 * style join the same path through DrawAgain. The settings' overlay_extent carries the area shown
 * last from one call to the next, so that text which has shrunk or moved is redrawn where it used
 * to be. The overlay must be committed before the first drawing of a new text, which would
 * otherwise wipe what it holds.
 */
#include "easel/text/text_tool.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "platform/beeper.h"
#include "platform/fonts/font.h"
#include "platform/fonts/one_bit_image.h"
#include "platform/fonts/wrapped_text.h"

namespace vardo {
namespace {

constexpr char kLineBreak = '\n';

// Brings a 64-bit result back into 32 bits by stopping at the limits, so a position near them
// cannot wrap to the other side.
int32_t Held(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Bold is passed apart from the font's style so that ListSizes can ask for the normal weight. The
// answer may be null, which the callers check.
std::shared_ptr<const platform::Font> OpenFont(const TextFont& font, bool bold) {
    platform::FontRequest request;
    request.face_name = font.name.ToStdString();
    request.pixel_size = font.size;
    request.weight = bold ? platform::kBoldWeight : platform::kNormalWeight;
    request.italic = font.style.italic;
    request.underline = font.style.underline;
    return platform::SystemFonts().Open(request);
}

std::shared_ptr<const platform::Font> OpenFont(const TextFont& font) { return OpenFont(font, font.style.bold); }

// The text wraps at the bitmap's right edge.
int32_t WrapWidth(const Bitmap& target, Point position) { return Held(int64_t{target.Width()} - position.x); }

// Apply takes whatever it does not recognise as a character, so this test has to come before it.
bool IsEditingKey(int32_t key) {
    return key == text_keys::kBackspace || key == text_keys::kNewLine ||
           (key >= text_keys::kFirstCharacter && key <= text_keys::kLastCharacter) || key == text_keys::kCaretLeft ||
           key == text_keys::kCaretRight;
}

}  // namespace

Rect TextTool::RenderText(Bitmap& target, Point position, std::string_view text, const TextFont& font) const {
    if (text.empty()) return Rect();
    const std::shared_ptr<const platform::Font> face = OpenFont(font);
    if (face == nullptr) return Rect();
    const platform::WrappedText wrapped = platform::WrapText(*face, text, WrapWidth(target, position));
    // Adds the margin of 4, then rounds up to a multiple of 32: a widest line of 60 gives 64, one
    // of 61 gives 96.
    const int64_t width = (int64_t{wrapped.width} + 4 + 31) / 32 * 32;
    const Rect box(position.x, Held(int64_t{position.y} - face->Metrics().CellHeight()), Held(width), wrapped.height);

    const ImagePixels pixels(target);
    Rect visible = box;
    visible.Intersect(Rect(0, 0, pixels.Width(), pixels.Height()));
    // The full box is answered even when none of it is visible, because KeyPress judges by its
    // lower edge how far down the text reaches.
    if (visible.IsEmpty()) return box;
    platform::OneBitImage bits(visible.width, visible.height);
    // The bits cover just the visible part, so the text's origin is given relative to it: a box at
    // x -10 is drawn at -10, and its first 10 columns fall outside.
    platform::DrawWrappedText(*face, text, wrapped, bits, Held(int64_t{box.x} - visible.x),
                              Held(int64_t{box.y} - visible.y));
    const uint8_t colour = CurrentEaselSettings().current_colour;
    for (int32_t y = 0; y < visible.height; ++y) {
        uint8_t* row = pixels.Row(visible.y + y) + visible.x;
        for (int32_t x = 0; x < visible.width; ++x) {
            // Pixels between the strokes keep what the bitmap held.
            if (bits.IsSet(x, y)) row[x] = colour;
        }
    }
    return box;
}

Rect TextTool::DrawCaret(EaselDocumentBase& document, Bitmap& target) const {
    const std::shared_ptr<const platform::Font> face = OpenFont(font_);
    if (face == nullptr) return Rect();
    const int32_t cell = face->Metrics().CellHeight();
    // The caret stands at the end of the text before it, laid out as the
    // whole text is: on its last line, at the bottom of that line.
    const std::string_view before = std::string_view(text_).substr(0, static_cast<size_t>(caret_));
    const platform::WrappedText wrapped = platform::WrapText(*face, before, WrapWidth(target, position_));
    // With no text before the caret there are no lines, and the caret stands at position_ itself.
    int64_t line = 0;
    int64_t extent = 0;
    if (!wrapped.lines.empty()) {
        line = static_cast<int64_t>(wrapped.lines.size()) - 1;
        // Measures from the start of the last wrapped line, not of the text, since the caret's x
        // counts from the left of its own line.
        extent = platform::MeasureLine(*face, before.substr(wrapped.lines.back().start));
    }
    // With a line height of 12 and a text begun at y 40, a caret on the third line has its foot at
    // 40 + 2 * 12 = 64.
    const Point caret(Held(position_.x + extent), Held(position_.y + line * cell));

    const Point on_screen = document.ImageToScreen(caret);
    const ImagePixels pixels(target);
    if (pixels.Contains(on_screen.x, on_screen.y)) {
        // Upwards from the caret's point, never above the target's top.
        const int64_t length = std::min<int64_t>(int64_t{document.Zoom()} * cell, on_screen.y);
        const uint8_t colour = CurrentEaselSettings().foreground_colour;
        for (int64_t k = 0; k < length; ++k) pixels.Set(on_screen.x, Held(on_screen.y - k), colour);
    }
    // What the caret covers, with a pixel around it, so that showing the
    // area shows the caret and rendering it erases it.
    return Rect(Held(int64_t{caret.x} - 1), Held(int64_t{caret.y} - cell), 3, Held(int64_t{cell} + 2));
}

Rect TextTool::RenderIntoOverlay(const ToolContext& context) const {
    // Clearing first means that removed characters leave no trace, but also that anything
    // uncommitted in the overlay is lost.
    FillImage(context.overlay, 0);
    return RenderText(context.overlay, position_, text_, font_);
}

Rect TextTool::Show(const ToolContext& context, const Rect& box) {
    EaselSettings& settings = CurrentEaselSettings();
    Rect area = box;
    // The last extent is included so that places the text no longer covers are rendered again. As
    // the union is stored below, the extent does not shrink while a text is being edited.
    area.Unite(settings.overlay_extent);
    context.document.Render(area, context.target);
    // Has to follow Render, which would draw over the caret.
    area.Unite(DrawCaret(context.document, context.target));
    settings.overlay_extent = area;
    return area;
}

Rect TextTool::DrawAgain(const ToolContext& context) {
    // With no text typed, the overlay may still hold an earlier operation, which RenderIntoOverlay
    // would wipe.
    if (text_.empty()) context.document.CommitOverlay();
    return Show(context, RenderIntoOverlay(context));
}

Rect TextTool::MouseDown(const ToolContext& context, Point point) {
    EaselSettings& settings = CurrentEaselSettings();
    position_ = point;
    // Copied before the commit, so the area rendered below is the one that was last on show.
    const Rect remembered = settings.overlay_extent;
    context.document.CommitOverlay();
    // The text and caret are reset before DrawCaret, which places the caret by them; it then
    // stands at the clicked point.
    text_.clear();
    caret_ = 0;
    // Erases the old caret.
    context.document.Render(remembered, context.target);
    Rect area = remembered;
    area.Unite(DrawCaret(context.document, context.target));
    settings.overlay_extent = area;
    return area;
}

bool TextTool::Apply(int32_t key) {
    // Keeps caret_ between 0 and the text's length. A character is one byte, so the caret is also
    // the index into text_: with "abc" and the caret at 1, typing X gives "aXbc" and caret 2, and
    // a backspace then restores both.
    const auto at = static_cast<size_t>(caret_);
    switch (key) {
        case text_keys::kBackspace:
            if (caret_ == 0) return false;
            text_.erase(at - 1, 1);
            --caret_;
            return true;
        case text_keys::kNewLine:
            text_.insert(at, 1, kLineBreak);
            ++caret_;
            return true;
        case text_keys::kCaretLeft:
            caret_ = std::max(caret_ - 1, 0);
            return true;
        case text_keys::kCaretRight:
            caret_ = std::min(caret_ + 1, static_cast<int32_t>(text_.size()));
            return true;
        default:
            text_.insert(at, 1, static_cast<char>(key));
            ++caret_;
            return true;
    }
}

Rect TextTool::KeyPress(const ToolContext& context, int32_t key) {
    if (!IsEditingKey(key)) return Rect();
    if (text_.empty()) context.document.CommitOverlay();
    // The answer can be ignored here: a key that changes nothing still has the text and caret
    // drawn again.
    Apply(key);
    Rect box = RenderIntoOverlay(context);
    // Text that reaches too far below the image is taken back character by
    // character. A backspace that removes nothing (the caret at the start of
    // a text made too tall by a size or font change) ends it as it stands.
    const int64_t lowest = int64_t{context.working.Height()} + 2 * int64_t{font_.size};
    // For an image 200 high and size 10 the lower edge may reach 220. Each round removes the
    // character before the caret, so the one just typed goes first, and an emptied text ends the
    // loop with an empty box.
    while (!box.IsEmpty() && int64_t{box.y} + box.height > lowest) {
        platform::SystemBeeper().Beep();
        if (!Apply(text_keys::kBackspace)) break;
        box = RenderIntoOverlay(context);
    }
    return Show(context, box);
}

Rect TextTool::Finish(const ToolContext&, FinishReason) {
    // Only the entry's state is dropped. With text_ empty, the next key commits the overlay before
    // drawing.
    text_.clear();
    caret_ = 0;
    position_ = Point(0, 0);
    return CurrentEaselSettings().overlay_extent;
}

void TextTool::ViewChanged(EaselDocumentBase& document, Bitmap& target) { DrawCaret(document, target); }

Rect TextTool::SetColour(const ToolContext& context, int32_t colour, bool glitter) {
    // Comes first because RenderText takes its colour from the settings.
    EaselTool::SetColour(context, colour, glitter);
    return DrawAgain(context);
}

Rect TextTool::SetFont(const ToolContext& context, const String& name) {
    font_.name = name;
    return DrawAgain(context);
}

Rect TextTool::SetSize(const ToolContext& context, int16_t size) {
    font_.size = size;
    return DrawAgain(context);
}

Rect TextTool::SetStyle(const ToolContext& context, TextStyle style) {
    font_.style = style;
    return DrawAgain(context);
}

std::vector<std::string> TextTool::ListFonts() const { return platform::FamiliesLighterThanBold(platform::SystemFonts()); }

std::vector<int16_t> TextTool::ListSizes() const {
    std::vector<int16_t> sizes;
    if (font_.name.Length() == 0) return sizes;
    TextFont tried = font_;
    // No real height equals -1, so the first size that opens is listed.
    int32_t previous_height = -1;
    for (int16_t size = kSmallestListedSize; size <= kLargestListedSize; ++size) {
        tried.size = size;
        const std::shared_ptr<const platform::Font> face = OpenFont(tried, false);
        if (face == nullptr) continue;
        const int32_t height = face->Metrics().CellHeight();
        if (height != previous_height) sizes.push_back(size);
        // Sizes with line heights 16, 16 and 18 list the first and the third. A size that does not
        // open leaves this value alone, so the next one is compared with the last that did.
        previous_height = height;
    }
    return sizes;
}

}  // namespace vardo
