/*
 * Turns host mouse and keyboard reports into posted engine events while tracking held keys and the
 * pointer's last position. Key presses and typed text are separate paths: a press posts arrows and
 * control characters, and text posts printable ones through the character table, so a plain letter
 * is not posted twice. Pointer moves and window leaves share PostLeftStage, whose flag allows one
 * leave event until a move lands on the stage again. A file-level pointer names the newest input,
 * so IsVirtualKeyHeld can answer callers that hold no StageInput.
 */
#include "engine/runtime/shell/stage_input.h"

#include <array>
#include <string>
#include <utility>

#include "engine/runtime/shell/about_box.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/stage_size.h"
#include "platform/windows_1252.h"

namespace vardo {
namespace {

// The typed characters that the title's character set holds under another
// code (the same letters and punctuation where the title's set has them);
// every other character keeps its code.
constexpr std::pair<uint8_t, uint8_t> kMovedCharacters[] = {
    {132, 227}, {140, 206}, {145, 212}, {146, 213}, {147, 210}, {148, 211}, {150, 208}, {151, 209},
    {156, 207}, {159, 217}, {161, 193}, {171, 199}, {187, 200}, {191, 192}, {192, 203}, {193, 231},
    {194, 229}, {195, 204}, {196, 128}, {197, 129}, {198, 174}, {199, 130}, {200, 233}, {201, 131},
    {202, 230}, {203, 232}, {204, 237}, {205, 234}, {206, 235}, {207, 236}, {209, 132}, {210, 241},
    {211, 238}, {212, 239}, {213, 205}, {214, 133}, {216, 175}, {217, 244}, {218, 242}, {219, 243},
    {220, 134}, {223, 167}, {224, 136}, {225, 135}, {226, 137}, {227, 139}, {228, 138}, {229, 140},
    {230, 190}, {231, 141}, {232, 143}, {233, 142}, {234, 144}, {235, 145}, {236, 147}, {237, 146},
    {238, 148}, {239, 149}, {241, 150}, {242, 152}, {243, 151}, {244, 153}, {245, 155}, {246, 154},
    {248, 191}, {249, 157}, {250, 156}, {251, 158}, {252, 159}, {255, 216},
};

// Starts from the identity, so a character missing from the list maps to itself, then overwrites
// the listed ones: 228 becomes 138, while 65 stays 65.
constexpr std::array<uint8_t, 256> MakeCharacterTable() {
    std::array<uint8_t, 256> table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i);
    for (const auto& [typed, title] : kMovedCharacters) table[typed] = title;
    return table;
}

constexpr std::array<uint8_t, 256> kCharacterTable = MakeCharacterTable();

// The control characters a key press types by itself.
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
// Control-V, which opens the About box.
constexpr uint8_t kControlV = 22;

void PostKey(uint32_t subtype, uint16_t code, bool repeat) {
    EventLoop* loop = EventLoop::Instance();
    if (loop != nullptr) loop->PostEvent(KeyEvent(subtype, code, repeat ? 1 : 0));
}

// The far edges are outside: on a 640 by 480 stage, x 639 is on it and x 640 is off.
bool OnStage(Point position) {
    const Size stage = StageSize();
    return position.x >= 0 && position.y >= 0 && position.x < stage.width && position.y < stage.height;
}

// The character a key press types that no text input brings: Control with a
// letter, and the four keys that type control characters.
std::optional<uint8_t> ControlCharacter(const StageKey& key) {
    // Letters count from 1, so Control-V gives 86 - 65 + 1 = 22. Control-H gives 8, the same code
    // as Backspace.
    if (key.control && key.character >= 'A' && key.character <= 'Z') {
        return static_cast<uint8_t>(key.character - 'A' + 1);
    }
    switch (key.character) {
        case kBackspace:
        case kTab:
        case kEnter:
        case kEscape:
            return key.character;
        default:
            return std::nullopt;
    }
}

// The virtual-key codes of the arrows, in the order of the stage's arrow
// codes (left, right, up, down).
constexpr uint16_t kArrowVirtualKeys[] = {37, 39, 38, 40};

StageInput* the_input = nullptr;

}  // namespace

uint16_t VirtualKeyOf(const StageKey& key) {
    // The arrow code's distance from kKeyLeftArrow is the table index: 257 gives index 1, which is
    // 39, the right arrow.
    if (key.arrow >= kKeyLeftArrow && key.arrow <= kKeyDownArrow) return kArrowVirtualKeys[key.arrow - kKeyLeftArrow];
    const uint8_t c = key.character;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    switch (c) {
        case kBackspace:
        case kTab:
        case kEnter:
        case kEscape:
        case ' ':
            return c;
        default:
            return 0;
    }
}

bool IsVirtualKeyHeld(int32_t virtual_key) { return the_input != nullptr && the_input->IsHeld(virtual_key); }

StageInput::StageInput(AboutBoxRequest about) : about_(std::move(about)) { the_input = this; }

StageInput::~StageInput() {
    // An older input destroyed after a newer one was made must not clear the newer one's
    // registration.
    if (the_input == this) the_input = nullptr;
}

bool StageInput::IsHeld(int32_t virtual_key) const {
    // Zero means a key without a code, so it is never held. The upper bound matters because
    // bitset's test throws for 256 and above.
    return virtual_key > 0 && virtual_key < static_cast<int32_t>(held_.size()) && held_.test(virtual_key);
}

uint8_t TitleCharacterCode(uint8_t windows_character) { return kCharacterTable[windows_character]; }

void StageInput::ButtonPressed(StageMouseButton button, int click_count, Point position) {
    if (minimised_) return;
    // Even counts are second clicks: 1, 2, 3, 4 give down, double, down, double. A count of zero
    // is a plain press.
    const bool second_click = click_count > 0 && click_count % 2 == 0;
    int32_t code = kNoButton;
    switch (button) {
        case StageMouseButton::kLeft: code = second_click ? kLeftDoubleClick : kLeftDown; break;
        case StageMouseButton::kMiddle: code = second_click ? kMiddleDoubleClick : kMiddleDown; break;
        case StageMouseButton::kRight: code = second_click ? kRightDoubleClick : kRightDown; break;
    }
    PostMouseEvent(kMouseDown, position, code);
}

void StageInput::ButtonReleased(StageMouseButton button, Point position) {
    if (minimised_) return;
    int32_t code = kNoButton;
    switch (button) {
        case StageMouseButton::kLeft: code = kLeftUp; break;
        case StageMouseButton::kMiddle: code = kMiddleUp; break;
        case StageMouseButton::kRight: code = kRightUp; break;
    }
    PostMouseEvent(kMouseUp, position, code);
}

void StageInput::PointerMoved(Point position) {
    if (minimised_) return;
    // When pointer_outside_ differs from on_stage, the recorded side already matches this
    // position, so a repeat of it can be dropped. When they are equal the pointer has crossed the
    // edge, and even an unchanged position must post.
    const bool on_stage = OnStage(position);
    // The same position again is no move, unless the pointer left the window
    // from there and came back.
    if (last_position_ == position && pointer_outside_ != on_stage) return;
    last_position_ = position;
    if (on_stage) {
        pointer_outside_ = false;
        PostMouseEvent(kMouseMove, position, kNoButton);
    } else {
        PostLeftStage(position);
    }
}

void StageInput::PointerLeftWindow() {
    if (minimised_) return;
    PostLeftStage(LastPointerPosition());
}

void StageInput::PostLeftStage(Point position) {
    // The flag starts false, so a first position off the stage still posts a leave event.
    if (pointer_outside_) return;
    pointer_outside_ = true;
    PostMouseEvent(kMouseLeftWindow, position, kNoButton);
}

void StageInput::KeyPressed(const StageKey& key) {
    if (minimised_) return;
    // Recorded before the early returns below, so arrows and plain letters count as held too,
    // although a plain letter posts nothing here.
    if (const uint16_t virtual_key = VirtualKeyOf(key)) held_.set(virtual_key);
    if (key.arrow != 0) {
        PostKey(kKeyDown, key.arrow, key.repeat);
        return;
    }
    const std::optional<uint8_t> control = ControlCharacter(key);
    if (!control) return;  // its character, if any, arrives as typed text
    PostKey(kKeyDown, *control, key.repeat);
    if (*control == kControlV && AboutBoxOffered() && about_) about_();
}

void StageInput::KeyReleased(const StageKey& key) {
    // Comes before the minimised check, so a key pressed earlier and released while minimised does
    // not stay held.
    if (const uint16_t virtual_key = VirtualKeyOf(key)) held_.reset(virtual_key);
    if (minimised_) return;
    // Control is not applied to releases: Control-A posts 1 when pressed but 65 when released.
    const uint16_t code = key.arrow != 0 ? key.arrow : key.character;
    if (code != 0) PostKey(kKeyUp, code, false);
}

void StageInput::TextTyped(std::string_view utf8, bool repeat) {
    if (minimised_) return;
    for (const char typed : platform::Utf8ToWindows1252(utf8)) {
        // Plain char may be signed, so without the cast a character such as 233 could turn
        // negative and be dropped as a control character.
        const auto character = static_cast<uint8_t>(typed);
        // Control characters come from the key presses, never twice.
        if (character < 32 || character == 127) continue;
        PostKey(kKeyDown, TitleCharacterCode(character), repeat);
    }
}

}  // namespace vardo
