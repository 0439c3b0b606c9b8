#pragma once
// What the user does in the player's window, turned into the engine's mouse
// and key events. The platform layer reports buttons, pointer moves and keys
// in stage coordinates and host terms; this decides which events they make:
//
// - buttons: subtype 6 (down) with code 1, 4 or 7 for the left, middle or
//   right button, or 2, 5 or 8 for the second press of a double-click;
//   subtype 7 (up) with code 3, 6 or 9;
// - pointer moves: subtype 8 on the stage, a move to the position it already
//   had being no move; one subtype 12 when it leaves the stage, and nothing
//   more until it comes back;
// - typed text: one key-down event (subtype 13) per character, the character
//   taken as Windows-1252 and turned into the title's character set; the
//   control characters that typing makes (8, 9, 13, 27, and 1 to 26 for
//   Control with a letter) come from the key presses;
// - arrows: key-down events with codes 256 to 259 and the repeat flag;
// - key releases: subtype 14 with the arrow's code or the key's character
//   (upper-case letters, no conversion), nothing for a key that has none.
//
// It also keeps which keys are held now, from the presses and releases it
// is fed, as Windows virtual-key codes: the letters 'A' to 'Z' (by the key
// that types them on the current layout), the digits, the arrows (37 left,
// 38 up, 39 right, 40 down), and Backspace, Tab, Enter, Escape and space.
// The race reads its keys through IsVirtualKeyHeld, from whichever stage
// input the player's window has, with or without a window system.
//
// Control-V also opens the About box when the title offers it. While the
// window is minimised nothing is posted.

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/runtime/core/geometry.h"

namespace vardo {

enum class StageMouseButton { kLeft, kMiddle, kRight };

// A key as the host reports it.
struct StageKey {
    // kKeyLeftArrow ... kKeyDownArrow for an arrow key, 0 for any other.
    uint16_t arrow = 0;
    // What the key stands for without a modifier: 'A' to 'Z' for letters,
    // digits, 8 Backspace, 9 Tab, 13 Enter, 27 Escape, 32 space, the key's
    // punctuation; 0 for a key that stands for no character (Shift, F1, ...).
    uint8_t character = 0;
    // A Control key is held and no Alt key.
    bool control = false;
    // The key was already down: this press is the keyboard's repeat.
    bool repeat = false;
};

// The title's code of a typed Windows-1252 character: 128 to 255 through the
// title's character table, the others as they are.
uint8_t TitleCharacterCode(uint8_t windows_character);

// The virtual-key code of a key; 0 for a key that has none here.
uint16_t VirtualKeyOf(const StageKey& key);

// Whether the key of the virtual-key code is held now, by the stage input
// of the player's window; false without one.
bool IsVirtualKeyHeld(int32_t virtual_key);

class StageInput {
public:
    using AboutBoxRequest = std::function<void()>;

    // `about` is called for Control-V when the title offers the About box.
    // The newest stage input answers IsVirtualKeyHeld while it lives.
    explicit StageInput(AboutBoxRequest about = {});
    ~StageInput();
    StageInput(const StageInput&) = delete;
    StageInput& operator=(const StageInput&) = delete;

    void SetMinimised(bool minimised) { minimised_ = minimised; }
    bool IsMinimised() const { return minimised_; }

    // `click_count` counts the presses of a quick succession: every second
    // one is the double-click.
    void ButtonPressed(StageMouseButton button, int click_count, Point position);
    void ButtonReleased(StageMouseButton button, Point position);
    // A position in stage coordinates; off the stage's rectangle it has left
    // the stage.
    void PointerMoved(Point position);
    // The pointer left the window altogether.
    void PointerLeftWindow();
    // Where the pointer was last seen; (0, 0) before it was seen.
    Point LastPointerPosition() const { return last_position_.value_or(Point()); }

    void KeyPressed(const StageKey& key);
    void KeyReleased(const StageKey& key);
    // Text typed (UTF-8); `repeat` is the repeat flag of the key press that typed it.
    void TextTyped(std::string_view utf8, bool repeat);

    // Pressed and not yet released; a press while minimised holds nothing,
    // a release always lets go.
    bool IsHeld(int32_t virtual_key) const;

private:
    void PostLeftStage(Point position);

    AboutBoxRequest about_;
    std::optional<Point> last_position_;
    bool pointer_outside_ = false;
    bool minimised_ = false;
    std::bitset<256> held_;
};

}  // namespace vardo
