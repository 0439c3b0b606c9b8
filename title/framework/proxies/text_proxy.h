#pragma once
// The proxy of a text actor ("text_" names): an editable or display text,
// such as a player-name field. It reads and changes the text, its font, its
// caret, its settings and its key map by script method, and sets the
// actor's direct flag by a direct call.
//
// The settings are named by the parameter that sets them when the actor is
// read: 602 the maximum length, 603 the horizontal alignment (604 left, 605
// right, 606 centred), 607 the vertical alignment, 610 the caret shown, 611
// the width limit, 612 overwrite.
//
// With caret-on-click set (as it is at first) a mouse-up on the text puts
// the caret at the character under the text's last mouse point. The text's
// hooks answer false, so every mouse event still reaches the ActorProxy
// hooks and then the owner.

#include <cstdint>
#include <string>
#include <string_view>

#include "title/framework/base/actor_proxy.h"
#include "title/framework/base/context_holder.h"

namespace vardo {

class TextProxy : public ContextChild, public ActorProxy {
public:
    TextProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kText; }

    // 21 to OnTextMouseDown, 22 to OnTextMouseUp, 33 to OnKeyRefused; what
    // they do not take goes to ActorProxy::HandleEvent.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    // The proxy of the text's font actor; none when the font has none.
    virtual ActorLink* GetFontProxy();
    // Nothing is sent without a font proxy.
    virtual void SetFont(const ActorLink* font);
    // The text with the font it is shown in; without a font proxy nothing is
    // sent, the text included.
    virtual void SetTextAndFont(std::string_view text, const ActorLink* font);
    virtual std::string GetText();
    virtual void SetText(std::string_view text);
    virtual int32_t GetTextLength();
    // The text's line count.
    virtual int32_t GetTextValue2();
    virtual int32_t GetSetting602();
    virtual void SetSetting602(int32_t value);
    // The last key typed.
    virtual int32_t GetValue294();
    // The caret's character index.
    virtual int32_t GetValue295();
    virtual void SetCaret(int32_t index);
    virtual int16_t GetSetting603();
    virtual void SetSetting603(int16_t value);
    virtual int16_t GetSetting607();
    virtual void SetSetting607(int16_t value);
    virtual bool GetFlag611();
    virtual void SetFlag611(bool value);
    virtual bool GetFlag610();
    virtual void SetFlag610(bool value);
    virtual bool GetFlag612();
    virtual void SetFlag612(bool value);

    // Characters go as their 8-bit codes, 0 to 255.
    //
    // The character the key map gives; the character itself when it has none.
    virtual char MapCharacter(char character);
    // Maps the codes first to last onto mapped, mapped + 1, ...
    virtual void SetCharacterRangeMapped(int32_t first, int32_t last, int32_t mapped);
    // Accepts the characters first to last as they are.
    virtual void SetCharacterRange(char first, char last);
    virtual bool IsCharacterAccepted(char character);
    virtual void SetCharacterAccepted(char character, bool accepted);

    uint8_t GetCaretOnClick() const { return caret_on_click_; }
    void SetCaretOnClick(uint8_t value) { caret_on_click_ = value; }
    // Direct calls: the actor's direct flag; setting it lays the text out
    // again and redraws it.
    virtual void SetDirectFlag(uint8_t value);
    virtual bool GetDirectFlag();

    // The hooks. No engine event becomes title event 32, so OnEvent32 is
    // never called; it stays for the kinds that override it.
    virtual bool OnEvent32(int32_t argument);
    // The text refused a key (event 33).
    virtual bool OnKeyRefused();
    virtual bool OnTextMouseDown(int32_t argument);
    // With caret-on-click set, the caret goes to the character at the last
    // mouse point. Answers false.
    virtual bool OnTextMouseUp(int32_t argument);

private:
    uint8_t caret_on_click_ = 1;
};

}  // namespace vardo
