/*
 * Wraps a text actor: text, font, settings and key map travel as script methods, while the direct
 * flag and the character lookup for a click reach the TextActor through a checked cast. Events
 * enter at HandleEvent, which tries the matching text hook and passes what it leaves to
 * ActorProxy. A mouse-up runs OnTextMouseUp, which has the actor find the character under the
 * mouse and sends that index with SetCaret.
 */
#include "title/framework/proxies/text_proxy.h"

#include "engine/actors/text/text_actor.h"
#include "engine/runtime/title/title_dictionary.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/script_call.h"

namespace vardo {
namespace {

namespace ids = method_ids;

// No engine code becomes this title event.
constexpr auto kEvent32 = static_cast<TitleEvent>(32);

// Selectors of method 290.
constexpr double kSelectText = 0;
constexpr double kSelectLength = 1;
constexpr double kSelectLineCount = 2;

// A character as the text actor knows it: its code 0 to 255, the code its
// font and key map hold and typed keys carry. Sign-extended, a character
// above 127 would arrive as a key code from 65408 up and miss its entry.
ScriptValue CharacterValue(char character) { return NumberValue(static_cast<uint8_t>(character)); }
ScriptValue TextValue(std::string_view text) { return ScriptValue::OfString(String(text)); }

}  // namespace

TextProxy::TextProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorProxy(name, owner) {}

bool TextProxy::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    bool taken = false;
    switch (event) {
        case TitleEvent::kMouseDown: taken = OnTextMouseDown(argument.Value()); break;
        case TitleEvent::kMouseUp: taken = OnTextMouseUp(argument.Value()); break;
        case TitleEvent::kTextKeyRefused: taken = OnKeyRefused(); break;
        // The && keeps OnEvent32 from being called for other events; those leave taken false and
        // go straight to the base class.
        default: taken = event == kEvent32 && OnEvent32(argument.Value()); break;
    }
    // A hook that answers true ends the event here, since the || then skips the base class. An
    // override must answer false if the owner is still to hear of it.
    return taken || ActorProxy::HandleEvent(event, source, argument);
}

// The actor answers with an actor id, which the title dictionary turns into the font actor and
// that actor into its proxy. Each link of the chain may be absent: an answer of another type, no
// dictionary or an id with no actor gives null.
ActorLink* TextProxy::GetFontProxy() {
    const ScriptValue answer = Send(ids::kTextGetFont);
    TitleDictionary* dictionary = TitleDictionary::Instance();
    if (answer.GetType() != ScriptValueType::kAid || dictionary == nullptr) return nullptr;
    Actor* font = dictionary->GetActor(answer.GetActorId());
    return font != nullptr ? font->Proxy() : nullptr;
}

void TextProxy::SetFont(const ActorLink* font) {
    if (font == nullptr) return;
    Send(ids::kTextSetFont, {ActorIdValue(font->GetActorId())});
}

void TextProxy::SetTextAndFont(std::string_view text, const ActorLink* font) {
    if (font == nullptr) return;
    Send(ids::kTextSetTextAndFont, {TextValue(text), ActorIdValue(font->GetActorId())});
}

// Text, length and line count come from one script method; the number sent with it picks which of
// them is answered.
std::string TextProxy::GetText() {
    return Send(ids::kTextGet, {NumberValue(kSelectText)}).GetString().ToStdString();
}

void TextProxy::SetText(std::string_view text) { Send(ids::kTextSet, {TextValue(text)}); }

int32_t TextProxy::GetTextLength() { return IntegerAnswer(Send(ids::kTextGet, {NumberValue(kSelectLength)})); }

int32_t TextProxy::GetTextValue2() { return IntegerAnswer(Send(ids::kTextGet, {NumberValue(kSelectLineCount)})); }

int32_t TextProxy::GetSetting602() { return AskInteger(ids::kTextGetSetting602); }
void TextProxy::SetSetting602(int32_t value) { Send(ids::kTextSetSetting602, {NumberValue(value)}); }
int32_t TextProxy::GetValue294() { return AskInteger(ids::kTextGetValue294); }
int32_t TextProxy::GetValue295() { return AskInteger(ids::kTextGetValue295); }
void TextProxy::SetCaret(int32_t index) { Send(ids::kTextSetCaret, {NumberValue(index)}); }

// Settings 603 and 607 are sent with SelectorValue and read with GetPtok, unlike 602, which goes
// as a plain number. A getter and its setter must keep to the same form.
int16_t TextProxy::GetSetting603() { return static_cast<int16_t>(Send(ids::kTextGetSetting603).GetPtok()); }
void TextProxy::SetSetting603(int16_t value) { Send(ids::kTextSetSetting603, {SelectorValue(value)}); }
int16_t TextProxy::GetSetting607() { return static_cast<int16_t>(Send(ids::kTextGetSetting607).GetPtok()); }
void TextProxy::SetSetting607(int16_t value) { Send(ids::kTextSetSetting607, {SelectorValue(value)}); }

bool TextProxy::GetFlag611() { return AskBool(ids::kTextGetFlag611); }
void TextProxy::SetFlag611(bool value) { Send(ids::kTextSetFlag611, {FlagValue(value)}); }
bool TextProxy::GetFlag610() { return AskBool(ids::kTextGetFlag610); }
void TextProxy::SetFlag610(bool value) { Send(ids::kTextSetFlag610, {FlagValue(value)}); }
bool TextProxy::GetFlag612() { return AskBool(ids::kTextGetFlag612); }
void TextProxy::SetFlag612(bool value) { Send(ids::kTextSetFlag612, {FlagValue(value)}); }

char TextProxy::MapCharacter(char character) {
    const int32_t mapped = IntegerAnswer(Send(ids::kTextMapCharacter, {CharacterValue(character)}));
    // Only the low eight bits are kept. A mapped code of 233 becomes -23 where char is signed, and
    // CharacterValue turns that back into 233 when the character is next sent.
    return static_cast<char>(static_cast<uint8_t>(mapped & 0xFF));
}

// The codes go out as given: 97, 122 and 65 map 97 to 65 and 99 to 67. A mapped value of 0 is the
// form SetCharacterRange uses to accept characters as themselves.
void TextProxy::SetCharacterRangeMapped(int32_t first, int32_t last, int32_t mapped) {
    Send(ids::kTextSetCharacterRange, {NumberValue(first), NumberValue(last), NumberValue(mapped)});
}

void TextProxy::SetCharacterRange(char first, char last) {
    // Two values would ask the actor to map the first character onto the
    // second and accept nothing else; a third value of 0 accepts every
    // character from first to last as itself.
    Send(ids::kTextSetCharacterRange, {CharacterValue(first), CharacterValue(last), NumberValue(0)});
}

bool TextProxy::IsCharacterAccepted(char character) {
    return BoolAnswer(Send(ids::kTextIsCharacterAccepted, {CharacterValue(character)}));
}

void TextProxy::SetCharacterAccepted(char character, bool accepted) {
    Send(ids::kTextSetCharacterAccepted, {CharacterValue(character), FlagValue(accepted)});
}

// This goes past the script methods, so it needs a bound TextActor; with no actor, or one of
// another kind, nothing happens.
void TextProxy::SetDirectFlag(uint8_t value) {
    if (auto* text = dynamic_cast<TextActor*>(BoundActor())) text->SetDirectFlag(value);
}

bool TextProxy::GetDirectFlag() {
    const auto* text = dynamic_cast<const TextActor*>(BoundActor());
    // Any value but 0 reads as true, so the exact number given to SetDirectFlag does not come
    // back.
    return text != nullptr && text->GetDirectFlag() != 0;
}

bool TextProxy::OnEvent32(int32_t) { return false; }
bool TextProxy::OnKeyRefused() { return false; }
bool TextProxy::OnTextMouseDown(int32_t) { return false; }

// The caret moves in this body, so an override that does not call it loses caret-on-click.
bool TextProxy::OnTextMouseUp(int32_t) {
    if (caret_on_click_ == 0) return false;
    const auto* text = dynamic_cast<const TextActor*>(BoundActor());
    if (text == nullptr) return false;
    // The event's argument is not used. The position comes from the proxy's stored mouse
    // coordinates, which must therefore be current before this hook runs.
    const Point point(GetLastMouseX(), GetLastMouseY());
    SetCaret(text->CharIndexAt(point));
    return false;
}

}  // namespace vardo
