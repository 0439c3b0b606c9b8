#pragma once
// What the user does to a dialog window, as its window turns the system's
// events into the toolkit's: keys, the left mouse button at a point of the
// client area, the pointer's moves, the wheel, typed text, and the window's
// close button.

#include <cstdint>
#include <string>

namespace vardo::platform {

enum class DialogKey {
    kOther,
    kTab,
    kEnter,
    kSpace,
    kEscape,
    kBackspace,
    kDelete,
    kHome,
    kEnd,
    kLeft,
    kRight,
    kUp,
    kDown,
    kPageUp,
    kPageDown,
};

struct DialogInput {
    enum class Kind {
        kKeyDown,
        kMouseDown,  // the left button, at (x, y) of the client area
        kMouseUp,
        kMouseMove,  // the pointer moved to (x, y)
        kWheel,      // the wheel turned `wheel` notches (away from the user
                     // is positive) with the pointer at (x, y)
        kText,   // typed text, UTF-8
        kClose,  // the window's close button, or the window manager's close
    };

    Kind kind = Kind::kKeyDown;
    DialogKey key = DialogKey::kOther;
    bool shift = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t wheel = 0;
    std::string text;

    static DialogInput Key(DialogKey key, bool shift = false) {
        DialogInput input;
        input.key = key;
        input.shift = shift;
        return input;
    }
    static DialogInput MouseDown(int32_t x, int32_t y) { return Pointer(Kind::kMouseDown, x, y); }
    static DialogInput MouseUp(int32_t x, int32_t y) { return Pointer(Kind::kMouseUp, x, y); }
    static DialogInput MouseMove(int32_t x, int32_t y) { return Pointer(Kind::kMouseMove, x, y); }
    static DialogInput Wheel(int32_t notches, int32_t x, int32_t y) {
        DialogInput input = Pointer(Kind::kWheel, x, y);
        input.wheel = notches;
        return input;
    }
    static DialogInput Text(std::string text) {
        DialogInput input;
        input.kind = Kind::kText;
        input.text = std::move(text);
        return input;
    }
    static DialogInput Close() {
        DialogInput input;
        input.kind = Kind::kClose;
        return input;
    }

private:
    static DialogInput Pointer(Kind kind, int32_t x, int32_t y) {
        DialogInput input;
        input.kind = kind;
        input.x = x;
        input.y = y;
        return input;
    }
};

}  // namespace vardo::platform
