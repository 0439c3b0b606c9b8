#pragma once
// The text actors' tests: a font of fixed-width glyphs read from glyph
// chunks (every character 6 pixels wide with spacing 1, ascent 10 and
// descent 4; a caret 2 pixels wide; 'W' 100 pixels wide), texts made from
// parameter lists, and a log of the title's text hook.

#include <cstring>
#include <string>
#include <vector>

#include "engine/actors/text/font_actor.h"
#include "engine/actors/text/text_actor.h"
#include "engine/actors/text/text_hook.h"
#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/picture_builder.h"

namespace vardo::test_support {

inline constexpr int32_t kGlyphWidth = 6;
inline constexpr int32_t kGlyphSpacing = 1;
inline constexpr int32_t kGlyphAdvance = kGlyphWidth + kGlyphSpacing;
inline constexpr int32_t kWideGlyphWidth = 100;
inline constexpr uint8_t kCaretColour = 250;

// A glyph picture 14 rows high standing on row 10: a stem, a bar whose row
// depends on the code, and a tail below the baseline for odd codes.
inline PixelGrid GlyphGrid(int16_t code, int32_t width) {
    PixelGrid grid(width, 14);
    const auto colour = static_cast<uint8_t>(20 + code % 60);
    for (int32_t y = 2; y < 10; ++y) grid.At(0, y) = colour;
    for (int32_t x = 0; x < width; ++x) grid.At(x, 2 + code % 7) = colour;
    if (code % 2 != 0) grid.At(width - 1, 12) = colour;
    return grid;
}

// Hands one chunk body to a font as the parser does.
inline void DeliverChunk(FontActor& font, const std::vector<uint8_t>& body, ByteOrder order = kOrder) {
    uint8_t* buffer = nullptr;
    const auto size = static_cast<uint32_t>(body.size());
    ASSERT_EQ(font.BeginChunk(buffer, size), 0);
    if (size > 0) std::memcpy(buffer, body.data(), size);
    font.ChunkComplete(buffer, size, ChunkInfo{OrderCode(order), 0, 0});
    font.EndChunk(buffer, size);
}

class TextFixture : public FrameFixture {
protected:
    TextFixture() {
        SetTextHook([this](int32_t, Actor& actor, int32_t key, int32_t kind) {
            hook_log.push_back(std::to_string(actor.Id()) + " " + std::to_string(key) + " " + std::to_string(kind));
        });
        font = MakeFont();
    }
    ~TextFixture() override { SetTextHook({}); }

    // The fixed-width font: space, 'a' to 'z', 'A' to 'F', 'W' (wide) and the caret.
    FontActor* MakeFont() {
        FontActor* made = Make<FontActor>(FontActor::kTypeId);
        std::vector<int16_t> codes = {' '};
        for (int16_t c = 'a'; c <= 'z'; ++c) codes.push_back(c);
        for (int16_t c = 'A'; c <= 'F'; ++c) codes.push_back(c);
        for (int16_t code : codes) {
            const PixelGrid grid = code == ' ' ? PixelGrid(kGlyphWidth, 14) : GlyphGrid(code, kGlyphWidth);
            DeliverChunk(*made, GlyphChunkBody(kOrder, code, kGlyphSpacing, 10, 7, grid));
        }
        DeliverChunk(*made, GlyphChunkBody(kOrder, 'W', kGlyphSpacing, 10, 7, GlyphGrid('W', kWideGlyphWidth)));
        DeliverChunk(*made, GlyphChunkBody(kOrder, FontActor::kCaretCode, -1, 10, 7, PixelGrid(2, 14, kCaretColour)));
        made->Activate();
        return made;
    }

    // A text in the fixture's font, read from the parameters (the font
    // first), then placed on the root stage and activated.
    TextActor* AddText(const Rect& rect, const std::string& text, FieldWriter params = FieldWriter(kOrder)) {
        TextActor* made = Make<TextActor>(TextActor::kTypeId);
        FieldWriter list(kOrder);
        list.Int16(TextActor::kFontParameter).Int16(static_cast<int16_t>(font->Id()));
        list.Int16(TextActor::kTextParameter).String(text);
        ReadParameterList(*made, list);
        ReadParameterList(*made, params);
        Place(*made, rect, 0, nullptr);
        return made;
    }

    // One key down, as the router hands it on.
    static void Key(TextActor& text, uint16_t code) { text.OnKey(KeyEvent(kKeyDown, code, 0)); }

    FontActor* font = nullptr;
    std::vector<std::string> hook_log;
};

}  // namespace vardo::test_support
