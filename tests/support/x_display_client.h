#pragma once
// A test's hands and eyes on an X server (an XvfbServer's, say): the
// top-level windows it shows, the pointer moved and clicked and keys
// pressed through the XTest extension, as a user would, and the colour of
// a pixel of the screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct _XDisplay;  // Xlib's Display

namespace vardo::test_support {

struct XWindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const XWindowPlace&) const = default;
};

struct XColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const XColour&) const = default;
};

class XDisplayClient {
public:
    // Connects to the display (":N"); IsOpen() is false when it cannot.
    explicit XDisplayClient(const std::string& display_name);
    ~XDisplayClient();
    XDisplayClient(const XDisplayClient&) = delete;
    XDisplayClient& operator=(const XDisplayClient&) = delete;

    bool IsOpen() const { return display_ != nullptr; }

    // The place on the screen of the shown top-level window of that name,
    // if there is one.
    std::optional<XWindowPlace> ShownWindow(std::string_view name) const;

    // Asks the shown top-level window of that name to close, as a window
    // manager's close button does (WM_DELETE_WINDOW); false when no such
    // window shows.
    bool CloseWindow(std::string_view name);

    // The left button pressed and released at a point of the screen.
    void ClickAt(int x, int y);
    // The left button pressed, or released, where the pointer is.
    void PressLeftButton();
    void ReleaseLeftButton();
    // The right button pressed and released where the pointer is.
    void RightClick();
    // The pointer moved to a point of the screen, no button pressed.
    void MovePointerTo(int x, int y);
    // A key pressed and released, named as X names its key symbols
    // ("Escape", "Return", "a").
    void PressKey(const char* key_name);
    // Letters and digits typed in turn, Shift held for a capital.
    void Type(std::string_view text);

    XColour PixelAt(int x, int y) const;

private:
    // The shown top-level window of that name, 0 when none.
    unsigned long FindShownWindow(std::string_view name, XWindowPlace* place) const;

    ::_XDisplay* display_ = nullptr;
};

}  // namespace vardo::test_support
