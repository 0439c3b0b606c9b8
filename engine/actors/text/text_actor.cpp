/*
 * Shows a text in a font, edits it from key presses and lets scripts read and set its state.
 * Parameters come first, then Activate normalises the text; SetText does the same for a new one.
 * Work that needs positions builds a Pass, a short-lived layout, so text_, caret_, line_count_ and
 * first_visible_line_ carry the state between calls. KeyTest screens a key and OnKey translates
 * and applies it, then recounts the lines, scrolls and redraws before running handlers, after
 * which the actor may be gone.
 */
#include "engine/actors/text/text_actor.h"

#include <algorithm>
#include <string>

#include "engine/actors/stage/method_arguments.h"
#include "engine/actors/stage/opacity.h"
#include "engine/actors/text/text_hook.h"
#include "engine/devices/pictures/blit.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

// Script methods.
constexpr uint16_t kShow = 202;
constexpr uint16_t kHide = 203;
constexpr uint16_t kEnableInput = 210;
constexpr uint16_t kDisableInput = 211;
constexpr uint16_t kSetOpacity = 241;
constexpr uint16_t kGetFont = 288;
constexpr uint16_t kSetFont = 289;
constexpr uint16_t kGetText = 290;
constexpr uint16_t kSetTextOrKey = 291;
constexpr uint16_t kGetMaxLength = 292;
constexpr uint16_t kSetMaxLength = 293;
constexpr uint16_t kGetLastKey = 294;
constexpr uint16_t kGetCaret = 295;
constexpr uint16_t kSetCaret = 296;
constexpr uint16_t kGetHorizontal = 331;
constexpr uint16_t kSetHorizontal = 332;
constexpr uint16_t kGetVertical = 333;
constexpr uint16_t kSetVertical = 334;
constexpr uint16_t kGetWidthLimit = 336;
constexpr uint16_t kSetWidthLimit = 337;
constexpr uint16_t kGetCaretShown = 338;
constexpr uint16_t kSetCaretShown = 339;
constexpr uint16_t kGetOverwrite = 340;
constexpr uint16_t kSetOverwrite = 341;
constexpr uint16_t kTranslateKey = 342;
constexpr uint16_t kMapKeys = 343;
constexpr uint16_t kHasKey = 344;
constexpr uint16_t kAcceptKey = 345;
constexpr uint16_t kIsInputEnabled = 371;
constexpr uint16_t kAddFontEscape = 441;

// Selectors of method 290.
constexpr int32_t kSelectText = 0;
constexpr int32_t kSelectLength = 1;
constexpr int32_t kSelectLineCount = 2;

constexpr uint16_t kBackspace = 8;

// The escape every escape list starts with, in the actor's own font.
constexpr std::string_view kPlainEscape = "\\p";

constexpr char kQuote = '"';

// A key code argument: a token as it is, anything else as a number
// truncated toward zero.
uint16_t KeyCodeOf(const ScriptValue& value) {
    // A number is cut to its low 16 bits: 65.9 gives 65, and 65537 gives 1.
    if (value.GetType() == ScriptValueType::kPtok) return value.GetPtok();
    return static_cast<uint16_t>(SaturatingToInt(value.GetFloat()));
}

}  // namespace

// A layout of the actor's text for the length of one question or drawing. It looks up the escapes'
// fonts when it is built and works on views of strings it does not own, so it must not be kept,
// nor used after the text or the escape list has changed.
class TextActor::Pass {
public:
    // The text may be another than the actor's own: OnKey measures a trial text this way before
    // accepting it. The string behind the view has to outlive the pass.
    Pass(const TextActor& actor, std::string_view text)
        : escapes_(Resolve(actor)), layout_(text, actor.Font(), escapes_, actor.LayoutBox()) {}
    explicit Pass(const TextActor& actor) : Pass(actor, actor.text_.View()) {}
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    const TextLayout& Layout() const { return layout_; }

private:
    static std::vector<ResolvedEscape> Resolve(const TextActor& actor) {
        std::vector<ResolvedEscape> escapes;
        escapes.reserve(actor.escapes_.size());
        // A font that has gone since the escape was added resolves to null here.
        for (const Escape& escape : actor.escapes_) escapes.push_back({escape.text.View(), escape.font.Get()});
        return escapes;
    }

    // Must stay declared before layout_: members are initialised in this order, and the layout is
    // built from this list.
    std::vector<ResolvedEscape> escapes_;
    TextLayout layout_;
};

TextActor::TextActor(uint16_t id, LoadedContext* context) : HotspotActor(id, context) {}

// The stage is left here, while the object is still a TextActor. In a base class destructor,
// virtual calls would no longer reach this class's overrides.
TextActor::~TextActor() { LeaveStage(); }

TextLayout::Box TextActor::LayoutBox() const {
    return TextLayout::Box{Bounds(), horizontal_, vertical_, first_visible_line_};
}

// ---- Parameters ----

void TextActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kVisibleParameter:
        case kKeptFlagParameter:
        case kKeptFlag50Parameter:
        case kInputEnabledParameter: {
            uint8_t flag = 0;
            reader.ReadByte(flag);
            if (reader.HasError()) return;
            // The byte is stored as it is, not reduced to 0 or 1. KeyTest, for one, takes keys at
            // exactly 1, so a 2 in the input flag counts as disabled there.
            int32_t& field = parameter_id == kVisibleParameter     ? visible_
                             : parameter_id == kKeptFlagParameter  ? kept_flag_
                             : parameter_id == kKeptFlag50Parameter ? kept_flag_50_
                                                                    : input_enabled_;
            field = flag;
            return;
        }
        case kFontParameter: {
            int16_t font_id = 0;
            reader.ReadInt16(font_id);
            // The lookup happens now. If the dictionary has no font of this id yet, the reference
            // stays empty even when one arrives later.
            if (!reader.HasError()) font_ = DictionaryRef<FontActor>::OfId(static_cast<uint16_t>(font_id));
            return;
        }
        case kTextParameter: {
            String text;
            reader.ReadString(text);
            if (reader.HasError()) return;
            std::string_view view = text.View();
            // Takes off at most one quote at each end, each on its own. A text that is a single
            // quote becomes empty, since the second test sees what the first has left.
            if (view.starts_with(kQuote)) view.remove_prefix(1);
            if (view.ends_with(kQuote)) view.remove_suffix(1);
            text_ = String(view);
            return;
        }
        case kMaxLengthParameter:
        case kHorizontalParameter:
        case kVerticalParameter: {
            int16_t value = 0;
            reader.ReadInt16(value);
            if (reader.HasError()) return;
            uint16_t& field = parameter_id == kMaxLengthParameter    ? max_length_
                              : parameter_id == kHorizontalParameter ? horizontal_
                                                                     : vertical_;
            field = static_cast<uint16_t>(value);
            return;
        }
        // For this and the next two parameters, being present is what counts: no value is read
        // from the stream.
        case kCaretShownParameter: caret_shown_ = 1; return;
        case kWidthLimitParameter: width_limit_ = 1; return;
        case kOverwriteParameter: overwrite_ = 1; return;
        case kMappedKeyRangeParameter:
        case kKeyRangeParameter: {
            int16_t first = 0;
            int16_t last = 0;
            int16_t mapped = 0;
            reader.ReadInt16(first).ReadInt16(last);
            // The plain range has no third number, so mapped stays 0 and its keys are accepted
            // without being changed.
            if (parameter_id == kMappedKeyRangeParameter) reader.ReadInt16(mapped);
            if (reader.HasError()) return;
            AddKeyRange(static_cast<uint16_t>(first), static_cast<uint16_t>(last), static_cast<uint16_t>(mapped));
            return;
        }
        case kOpacityParameter: {
            double opacity = 1.0;
            reader.ReadDouble(opacity);
            if (!reader.HasError()) SetOpacity(opacity);
            return;
        }
        default: HotspotActor::ReadParameter(reader, parameter_id);
    }
}

void TextActor::Activate() {
    if (const FontActor* font = Font()) {
        // The codes the font can draw become accepted keys. Passing 0 as the mapping leaves any
        // mapping read from the parameters in place.
        for (const Glyph& glyph : font->Glyphs()) AddKeyRange(glyph.code, glyph.code, 0);
    }
    // Waits until activation because the result depends on the key map, the font, the width limit
    // and the bounds together.
    Normalize();
    HotspotActor::Activate();
}

// ---- Script methods ----

void TextActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                             const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    switch (method_id) {
        case kShow:
            if (visible_ != 1) {
                visible_ = 1;
                Invalidate();
            }
            return;
        case kHide:
            if (visible_ != 0) {
                visible_ = 0;
                Invalidate();
            }
            return;
        case kEnableInput:
        case kDisableInput:
            input_enabled_ = method_id == kEnableInput ? 1 : 0;
            // The hotspot is told as well, as it handles these methods on its own account.
            HotspotActor::HandleMethod(method_id, result, argument_count, arguments);
            return;
        case kSetOpacity:
            if (args.Has(1)) SetOpacity(args.Number(0));
            return;
        case kGetFont:
            // A font that is gone leaves the result untouched.
            if (Font() != nullptr) result.SetActorId(font_.Id());
            return;
        case kSetFont:
            if (!args.Has(1)) return;
            font_ = DictionaryRef<FontActor>::OfId(args.At(0).GetActorId());
            Invalidate();
            return;
        case kGetText: {
            const int32_t selector = args.Integer(0);
            // No argument, or 0, gives the text, 1 its length and 2 the number of lines at the
            // last count. Another selector leaves the result untouched.
            if (args.Count() == 0 || selector == kSelectText) {
                result.SetString(text_);
            } else if (args.Count() == 1 && selector == kSelectLength) {
                result.SetFloat(text_.Length());
            } else if (args.Count() == 1 && selector == kSelectLineCount) {
                result.SetFloat(line_count_);
            }
            return;
        }
        case kSetTextOrKey:
            if (args.Count() != 1) return;
            // A number acts as a key press, so 65 types an A unless the map changes it, and 8
            // deletes. It goes straight to OnKey, past the input flag and the list of accepted
            // keys that KeyTest checks. Any other type replaces the text.
            if (args.At(0).GetType() == ScriptValueType::kFloat) {
                OnKey(KeyEvent(kKeyDown, static_cast<uint16_t>(args.Integer(0)), 0));
            } else {
                SetText(args.At(0).GetString());
            }
            return;
        case kGetMaxLength: result.SetFloat(max_length_); return;
        case kSetMaxLength:
            if (!args.Has(1)) return;
            // A text that is already longer is not cut. The limit is applied in OnKey when a
            // character is typed.
            max_length_ = static_cast<uint16_t>(args.Integer(0));
            Invalidate();
            return;
        case kGetLastKey: result.SetFloat(last_key_); return;
        case kGetCaret: result.SetFloat(caret_); return;
        case kSetCaret:
            if (args.Has(1)) SetCaret(args.Integer(0));
            return;
        case kGetHorizontal: result.SetPtok(horizontal_); return;
        case kGetVertical: result.SetPtok(vertical_); return;
        case kSetHorizontal:
        case kSetVertical:
            if (!args.Has(1)) return;
            (method_id == kSetHorizontal ? horizontal_ : vertical_) = args.At(0).GetPtok();
            // Alignment is part of the layout box, so the scroll position is worked out again
            // before the redraw.
            ScrollToCaret();
            Invalidate();
            return;
        case kGetWidthLimit: result.SetBool(width_limit_); return;
        case kSetWidthLimit:
            // The present text is not trimmed here. The limit takes effect with the next typed
            // character or the next text set.
            if (args.Has(1)) width_limit_ = args.At(0).GetBool();
            return;
        case kGetCaretShown: result.SetBool(caret_shown_); return;
        case kSetCaretShown:
            if (!args.Has(1)) return;
            caret_shown_ = args.At(0).GetBool();
            Invalidate();
            return;
        case kGetOverwrite: result.SetBool(overwrite_); return;
        case kSetOverwrite:
            if (args.Has(1)) overwrite_ = args.At(0).GetBool();
            return;
        case kTranslateKey: {
            if (!args.Has(1)) return;
            const uint16_t key = KeyCodeOf(args.At(0));
            // A key outside the map comes back as the argument's own number, with its fraction if
            // it has one.
            result.SetFloat(HasKey(key) ? Translate(key) : args.At(0).GetFloat());
            return;
        }
        case kMapKeys:
            // Three arguments map a range, first to last, onto codes counted up from the third.
            // Two map a single key.
            if (args.Count() >= 3) {
                AddKeyRange(KeyCodeOf(args.At(0)), KeyCodeOf(args.At(1)), KeyCodeOf(args.At(2)));
            } else if (args.Count() == 2) {
                AddKeyRange(KeyCodeOf(args.At(0)), KeyCodeOf(args.At(0)), KeyCodeOf(args.At(1)));
            } else {
                // Enters code 0 without a mapping. This makes the map non-empty, so KeyTest from
                // then on takes no keys but the listed ones.
                AddKeyRange(0, 0, 0);
            }
            return;
        case kHasKey:
            if (args.Has(1)) result.SetBool(HasKey(KeyCodeOf(args.At(0))) ? 1 : 0);
            return;
        case kAcceptKey: {
            if (!args.Has(2)) return;
            const uint16_t key = KeyCodeOf(args.At(0));
            if (args.At(1).IsTrue()) {
                // Accepting a key that already has a mapping keeps that mapping.
                AddKeyRange(key, key, 0);
            } else {
                RemoveKey(key);
            }
            return;
        }
        case kIsInputEnabled: result.SetBool(input_enabled_); return;
        case kAddFontEscape: {
            if (!args.Has(2)) return;
            TitleDictionary* dictionary = TitleDictionary::Instance();
            const String escape = args.At(0).GetString();
            // An id with no actor, or with one that is not a font, still adds the escape, but with
            // an empty font reference.
            AddFontEscape(escape, dictionary != nullptr ? dictionary->GetActor(args.At(1).GetActorId()) : nullptr);
            // The escape becomes the whole text, as titles have always had it,
            // with no new layout; a caret past its end would lose the next key.
            text_ = escape;
            caret_ = std::min(caret_, text_.Length());
            return;
        }
        default: HotspotActor::HandleMethod(method_id, result, argument_count, arguments);
    }
}

// ---- Settings ----

void TextActor::SetOpacity(double value) {
    const double opacity = ClampedOpacity(value);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    Invalidate();
}

void TextActor::SetCaret(int32_t index) {
    const int32_t length = text_.Length();
    // An index outside the text means its end: for a length of 5, both -1 and 9 give 5, while 5
    // itself is valid.
    caret_ = index >= 0 && index <= length ? index : length;
    ScrollToCaret();
    Invalidate();
}

void TextActor::SetText(const String& text) {
    text_ = text;
    // Puts the caret at the end of the new text, whatever its place in the old one.
    Normalize();
    Invalidate();
}

void TextActor::SetDirectFlag(int32_t value) {
    direct_flag_ = value;
    ScrollToCaret();
    Invalidate();
}

// ---- Key map and escapes ----

uint16_t TextActor::Translate(uint16_t key) const {
    const auto entry = key_map_.find(key);
    // A stored 0 marks a key that is accepted but not changed, so it translates to itself, just
    // like a key outside the map.
    if (entry == key_map_.end() || entry->second == 0) return key;
    return entry->second;
}

void TextActor::AddKeyRange(uint16_t first, uint16_t last, uint16_t mapped) {
    // A wider counter, so a range up to 65535 ends.
    for (uint32_t code = first; code <= last; ++code) {
        // Range 97 to 122 with mapped 65 turns a to z into A to Z. With mapped 0, new codes are
        // entered unmapped and existing mappings stay. A first code above the last adds nothing.
        uint16_t& entry = key_map_.try_emplace(static_cast<uint16_t>(code), uint16_t{0}).first->second;
        if (mapped == 0) continue;
        entry = mapped;
        ++mapped;
    }
}

void TextActor::AddFontEscape(const String& escape, Actor* font) {
    // The plain escape is bound to the font in use at this moment. A later change of font_ does
    // not alter this entry.
    if (escapes_.empty()) escapes_.push_back(Escape{String(kPlainEscape), font_});
    const DictionaryRef<FontActor> escape_font(font);
    for (Escape& existing : escapes_) {
        // A new escape that begins with an existing one takes its place: "\bold" replaces "\b".
        // The other way round, "\b" is appended after "\bold". So no entry begins with the text of
        // an entry before it.
        if (escape.View().starts_with(existing.text.View())) {
            existing = Escape{escape, escape_font};
            return;
        }
    }
    escapes_.push_back(Escape{escape, escape_font});
}

// ---- Layout ----

void TextActor::Normalize() {
    std::string translated(text_.View());
    for (char& character : translated) {
        // The cast to uint8_t keeps characters above 127 from turning into negative codes. The low
        // byte of the translated code is what goes back into the text.
        character = static_cast<char>(Translate(static_cast<uint8_t>(character)) & 0xFF);
    }
    text_ = String(std::string_view(translated));
    // The trim has to follow the translation, because the widths are those of the translated
    // characters. If 9 of 12 characters fit, the last 3 are erased. The pass is not used again
    // once the text has changed.
    if (width_limit_ != 0) {
        const Pass pass(*this);
        const int32_t fitting = pass.Layout().FittingLength(Bounds().width);
        if (fitting < text_.Length()) text_.Erase(fitting, text_.Length() - fitting);
    }
    caret_ = text_.Length();
    // The count comes before the scrolling, which gives up while line_count_ is 0.
    CountLines();
    ScrollToCaret();
}

void TextActor::CountLines() {
    const Pass pass(*this);
    line_count_ = static_cast<uint16_t>(pass.Layout().Lines().size());
}

void TextActor::ScrollToCaret() {
    // With no lines counted there is nothing to scroll, and the first visible line stays as it
    // was.
    if (line_count_ == 0) return;
    const Pass pass(*this);
    first_visible_line_ = pass.Layout().ScrolledToCaret(caret_);
}

void TextActor::MoveCaretLine(int32_t direction, bool& moved) {
    const Pass pass(*this);
    // The layout works on a copy, so a move that fails, say past the last line, leaves both caret_
    // and the caller's flag alone.
    int32_t caret = caret_;
    if (!pass.Layout().MoveCaretLine(direction, caret)) return;
    caret_ = caret;
    moved = true;
}

int32_t TextActor::CharIndexAt(Point point) const {
    const Pass pass(*this);
    return pass.Layout().CharIndexAt(point);
}

// ---- Keys ----

uint32_t TextActor::KeyTest(uint16_t key, uint32_t wanted, HitResults& results) {
    // Takes a key when the caller asks for key-down alone; a request that includes key-up is
    // turned down.
    if (!IsActive() || (wanted & hit_bits::kKeyDown) == 0 || (wanted & hit_bits::kKeyUp) != 0) return 0;
    // An empty key map lets any key through. Once it has an entry, keys outside it are turned
    // away.
    if (input_enabled_ != 1 || (!key_map_.empty() && !HasKey(key))) return 0;
    results.Target(hit_bits::kKeyDown) = this;
    return hit_bits::kKeyDown;
}

void TextActor::RefuseKey(uint16_t key) {
    // The handler can lead to this actor's removal. The reference is taken before it runs and
    // asked afterwards, so the hook is not called on a gone actor.
    const SpatialActorRef self(this);
    Handlers().Run(kKeyRefusedEvent, ScriptValue());
    if (self.Get() != nullptr) CallTextHook(*this, key, kTextKeyRefused);
}

void TextActor::OnKey(const KeyEvent& event) {
    if (event.Subtype() != kKeyDown) return;
    // Keeps the code as it was pressed, which is what scripts read back. The switch works on the
    // translated key, so a mapping can make an ordinary key act as an arrow or as backspace.
    last_key_ = event.KeyCode();
    const uint16_t key = Translate(last_key_);
    const int32_t length = text_.Length();
    bool moved = false;
    bool changed = false;
    switch (key) {
        case kBackspace:
            if (caret_ > 0) {
                text_.Erase(caret_ - 1, 1);
                --caret_;
                // Deleting alters the text as well as the caret, so both flags are set. The arrow
                // keys set moved alone and run no text-changed handler.
                moved = changed = true;
            }
            break;
        case kKeyLeftArrow:
            if (caret_ > 0) {
                --caret_;
                moved = true;
            }
            break;
        case kKeyRightArrow:
            if (caret_ < length) {
                ++caret_;
                moved = true;
            }
            break;
        case kKeyUpArrow:
        case kKeyDownArrow: MoveCaretLine(key == kKeyUpArrow ? -1 : 1, moved); break;
        default: {
            const int32_t escape_chars = Pass(*this).Layout().CountEscapeChars();
            // Escape characters do not count towards the limit: 10 characters with 2 of them in
            // escapes count as 8, and a limit of 8 then refuses the key.
            if (length - escape_chars >= max_length_) {
                RefuseKey(key);
                return;
            }
            // The edit is made on a copy, so a refusal for width leaves the text and the caret
            // untouched.
            String copy = text_;
            // Typing u at caret 1 of "cat" gives "cut" when overwriting and "cuat" when inserting.
            // At the end of the text both append.
            if (overwrite_ == 1 && caret_ < length) copy.Erase(caret_, 1);
            copy.InsertChar(static_cast<char>(key & 0xFF), caret_);
            if (width_limit_ != 0) {
                const Pass pass(*this, copy.View());
                const FontActor* font = Font();
                const uint16_t width = pass.Layout().TextWidth(0, pass.Layout().Length(), font);
                // The text is measured from its start to its end, with a margin at both sides.
                // Reaching the bounds' width already refuses the key: in bounds 100 wide, a total
                // of 99 passes and 100 does not.
                if (static_cast<uint16_t>(width + 2 * TextLayout::kMargin) >= Bounds().width) {
                    RefuseKey(key);
                    return;
                }
            }
            text_ = copy;
            // A zero byte ends the text where it went in.
            caret_ = std::min(caret_ + 1, text_.Length());
            moved = changed = true;
            break;
        }
    }
    if (moved) {
        // Runs after arrow moves too. The fresh count has to be in place before ScrollToCaret,
        // which tests it.
        CountLines();
        ScrollToCaret();
        Invalidate();
    }
    if (!changed) return;
    // As in RefuseKey, the handler may remove the actor, so the reference is taken first and
    // tested before the hook is called.
    const SpatialActorRef self(this);
    const ScriptValue typed = ScriptValue::OfFloat(last_key_);
    // A handler registered for this key's code is run with the code, otherwise the event is run
    // with 0. The code is the untranslated one, while the hook below gets the translated key.
    Handlers().Run(kTextChangedEvent, Handlers().Has(kTextChangedEvent, typed) ? typed : ScriptValue::OfFloat(0));
    if (self.Get() != nullptr) CallTextHook(*this, key, kTextKeyChanged);
}

// ---- Drawing ----

void TextActor::DrawGlyph(const Glyph& glyph, int32_t pen_x, int32_t baseline, DrawContext& context) const {
    if (glyph.bitmap == nullptr) return;
    // With the baseline at row 20 and 9 rows above it, the picture's top goes to row 11.
    DrawBitmap(Point(pen_x, baseline - glyph.RowsAboveBaseline()), *glyph.bitmap, opacity_, &context, nullptr);
}

void TextActor::Draw(DrawContext& context, bool) {
    const FontActor* font = Font();
    if (font == nullptr) return;
    const Pass pass(*this);
    const TextLayout& layout = pass.Layout();
    const Rect& bounds = Bounds();
    const int32_t left_margin = bounds.x + TextLayout::kMargin;
    const bool caret_shown = caret_shown_ == 1;
    uint16_t pen_x = 0;
    int32_t baseline = 0;
    layout.Walk(
        [&](const TextStep& step) {
            // The caret picture comes from the font of the step, which an escape can have made
            // another than the actor's own.
            const Glyph* caret =
                caret_shown && step.index == caret_ ? TextLayout::GlyphOf(FontActor::kCaretCode, step.font) : nullptr;
            if (step.glyph != nullptr) {
                // A glyph that starts left of the margin is left out whole, together with a caret
                // standing at it.
                if (step.pen_x < left_margin) return;
                DrawGlyph(*step.glyph, step.pen_x, step.baseline, context);
                // Drawn after the glyph, so the caret lies on top of it, shifted by the caret
                // glyph's own spacing.
                if (caret != nullptr) DrawGlyph(*caret, step.pen_x + caret->spacing, step.baseline, context);
            } else if (step.character == ' ' && caret != nullptr) {
                DrawGlyph(*caret, step.pen_x + caret->spacing, step.baseline, context);
            }
        },
        pen_x, baseline);

    // The caret after the last character.
    const Glyph* caret = font->FindGlyph(FontActor::kCaretCode);
    const int32_t length = layout.Length();
    // From here on the caret stands after the last character, where the walk had no step to draw
    // it at. This one is taken from the actor's own font.
    if (caret_ != length || !caret_shown || caret == nullptr || caret->bitmap == nullptr) return;
    // After a closing line break the caret belongs at the start of the new, empty line. The width
    // of 0 gives that line's x under the current alignment, and the baseline the walk left is used
    // as it is.
    if (length > 0 && TextLayout::IsLineBreak(static_cast<uint8_t>(layout.Text()[static_cast<size_t>(length - 1)]))) {
        DrawGlyph(*caret, layout.LineX(uint16_t{0}), baseline, context);
        return;
    }
    // Without a closing break the caret belongs on the last line, one line pitch above the
    // baseline that the walk left behind. An empty layout has no line to go back to.
    if (!layout.Lines().empty()) baseline -= layout.LinePitch();
    int32_t x = pen_x;
    // At the left margin the caret goes without its spacing.
    if (x > left_margin) x = static_cast<uint16_t>(x + caret->spacing);
    const int32_t right = bounds.x + bounds.width;
    // Keeps the whole caret within the bounds: with the right edge at 200 and a caret 3 wide, an x
    // of 199 becomes 197.
    if (x + caret->bitmap->Width() > right) x = right - caret->bitmap->Width();
    DrawGlyph(*caret, x, baseline, context);
}

}  // namespace vardo
