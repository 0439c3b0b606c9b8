#pragma once
// A text (type 26): a text shown in the glyphs of a font, broken into lines
// inside its box and aligned there, that the user can type into. Keys pass
// a key map (which by default accepts exactly the font's characters) and
// are inserted at a caret, within a maximum length and, when asked, the
// width of the box; font escapes in the text switch fonts. Scripts and the
// title's text proxies read and change it by script method; a refused key
// runs handler 39 and a changed text handler 38, and both reach the
// title's text hook.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/actors/text/actor_ref.h"
#include "engine/actors/text/font_actor.h"
#include "engine/actors/stage/hotspot_actor.h"
#include "engine/actors/text/text_layout.h"
#include "engine/runtime/core/engine_string.h"

namespace vardo {

class TextActor final : public HotspotActor {
public:
    static constexpr uint16_t kTypeId = 26;

    // Parameters.
    static constexpr uint16_t kVisibleParameter = 31;
    static constexpr uint16_t kKeptFlagParameter = 32;
    static constexpr uint16_t kKeptFlag50Parameter = 50;
    static constexpr uint16_t kFontParameter = 600;
    static constexpr uint16_t kTextParameter = 601;
    static constexpr uint16_t kMaxLengthParameter = 602;
    static constexpr uint16_t kHorizontalParameter = 603;
    static constexpr uint16_t kVerticalParameter = 607;
    static constexpr uint16_t kCaretShownParameter = 610;
    static constexpr uint16_t kWidthLimitParameter = 611;
    static constexpr uint16_t kOverwriteParameter = 612;
    static constexpr uint16_t kMappedKeyRangeParameter = 613;
    static constexpr uint16_t kKeyRangeParameter = 614;
    static constexpr uint16_t kInputEnabledParameter = 1003;
    static constexpr uint16_t kOpacityParameter = 1500;

    // Events it runs itself.
    static constexpr uint16_t kTextChangedEvent = 38;
    static constexpr uint16_t kKeyRefusedEvent = 39;

    TextActor(uint16_t id, LoadedContext* context);
    // Leaves its stage while it can still tell the area it covers.
    ~TextActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kTypeId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    // The font's characters join the key map; the text is normalised.
    void Activate() override;

    bool IsVisible() const override { return visible_ != 0 && opacity_ != 0.0; }
    void Draw(DrawContext& context, bool all) override;
    uint32_t KeyTest(uint16_t key, uint32_t wanted, HitResults& results) override;
    void OnKey(const KeyEvent& event) override;

    // What the title calls directly.
    int32_t CharIndexAt(Point point) const;
    void SetDirectFlag(int32_t value);
    int32_t GetDirectFlag() const { return direct_flag_; }

    // Key map.
    uint16_t Translate(uint16_t key) const;
    bool HasKey(uint16_t key) const { return key_map_.contains(key); }
    void AddKeyRange(uint16_t first, uint16_t last, uint16_t mapped);
    void RemoveKey(uint16_t key) { key_map_.erase(key); }
    bool KeyMapIsEmpty() const { return key_map_.empty(); }

    void AddFontEscape(const String& escape, Actor* font);
    void SetOpacity(double value);
    void SetCaret(int32_t index);
    void SetText(const String& text);

    const String& Text() const { return text_; }
    FontActor* Font() const { return font_.Get(); }
    int32_t Caret() const { return caret_; }
    uint16_t LineCount() const { return line_count_; }
    uint16_t FirstVisibleLine() const { return first_visible_line_; }
    uint16_t MaxLength() const { return max_length_; }
    uint16_t LastKey() const { return last_key_; }

private:
    // One pass over a text (the actor's own, or a working copy) with the
    // escapes' fonts as they are now.
    class Pass;
    struct Escape {
        String text;
        DictionaryRef<FontActor> font;
    };

    TextLayout::Box LayoutBox() const;
    void Normalize();
    void CountLines();
    void ScrollToCaret();
    void MoveCaretLine(int32_t direction, bool& moved);
    void RefuseKey(uint16_t key);
    void DrawGlyph(const Glyph& glyph, int32_t pen_x, int32_t baseline, DrawContext& context) const;

    DictionaryRef<FontActor> font_;
    double opacity_ = 1.0;
    int32_t kept_flag_ = 1;
    int32_t kept_flag_50_ = 0;
    int32_t visible_ = 1;
    int32_t input_enabled_ = 1;
    String text_;
    uint16_t max_length_ = 16;
    uint16_t last_key_ = 0;
    int32_t caret_ = 0;
    // Code to mapped value (0: the code itself). Codes are unique, so the
    // first entry of a code is its only one.
    std::map<uint16_t, uint16_t> key_map_;
    std::vector<Escape> escapes_;
    uint16_t horizontal_ = text_alignment::kLeft;
    uint16_t vertical_ = text_alignment::kTop;
    int32_t caret_shown_ = 0;
    int32_t width_limit_ = 0;
    int32_t overwrite_ = 0;
    int32_t direct_flag_ = 0;
    uint16_t line_count_ = 0;
    uint16_t first_visible_line_ = 0;
};

}  // namespace vardo
