/*
 * Looks at and drives an X server over one Xlib connection, opened by the constructor and closed
 * by the destructor. Window questions go through FindShownWindow(), which searches the root's
 * children, and input is faked with XTest. The calls that send something end in XSync, so the
 * server has handled the requests before they return, though the program under test may not have
 * reacted yet. When the connection or XTest is missing, display_ stays null and the calls do
 * nothing or give their empty result.
 */
#include "tests/support/x_display_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vardo::test_support {
namespace {

// The channel of a pixel under a mask of the default visual, as 8 bits.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
    // A mask of zero has no set bit for the loop below to stop at.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    // The channel's largest value, whatever its width. For mask 0xF800 the shift is 11 and top is
    // 31, so a field of 31 gives 255 and one of 16 gives 16 * 255 / 31 = 131.
    const unsigned long top = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

// Xlib's own handler ends the process on any error. A test looks at the
// windows of another program, which may go between the listing and the
// question about one of them (the player makes its window anew as it
// starts and ends): such a window is simply not found.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XDisplayClient::XDisplayClient(const std::string& display_name) {
    // The handler belongs to the whole process, not to this connection. It does not cover a lost
    // connection, which Xlib reports through a separate I/O error handler.
    XSetErrorHandler(IgnoreErrors);
    Display* display = XOpenDisplay(display_name.c_str());
    if (display == nullptr) return;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        // display_ is not set yet, so the destructor would not close this connection.
        XCloseDisplay(display);
        return;
    }
    display_ = display;
}

XDisplayClient::~XDisplayClient() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

unsigned long XDisplayClient::FindShownWindow(std::string_view name, XWindowPlace* place) const {
    if (display_ == nullptr) return 0;
    Window root = DefaultRootWindow(display_);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, root, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    // Only direct children of the root are looked at, so a window that a window manager has put
    // inside a frame is not found. XQueryTree lists them from the bottom up: of two shown windows
    // with the same name, the lower one is taken.
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable) {
            continue;
        }
        char* window_name = nullptr;
        if (XFetchName(display_, children[i], &window_name) != 0 && window_name != nullptr) {
            if (name == window_name) {
                found = children[i];
                // The parent is the root, so x and y are already screen coordinates.
                if (place != nullptr) *place = XWindowPlace{attributes.x, attributes.y, attributes.width, attributes.height};
            }
            XFree(window_name);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

std::optional<XWindowPlace> XDisplayClient::ShownWindow(std::string_view name) const {
    XWindowPlace place;
    if (FindShownWindow(name, &place) == 0) return std::nullopt;
    return place;
}

// True means that the request was sent, not that the window has gone.
bool XDisplayClient::CloseWindow(std::string_view name) {
    const Window window = FindShownWindow(name, nullptr);
    if (window == 0) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    // Format 32 makes Xlib read the data as longs, which is why data.l is filled even where a long
    // has 64 bits.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
    return true;
}

void XDisplayClient::ClickAt(int x, int y) {
    if (display_ == nullptr) return;
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void XDisplayClient::PressLeftButton() {
    if (display_ == nullptr) return;
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XSync(display_, False);
}

void XDisplayClient::ReleaseLeftButton() {
    if (display_ == nullptr) return;
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void XDisplayClient::RightClick() {
    if (display_ == nullptr) return;
    XTestFakeButtonEvent(display_, 3, True, CurrentTime);
    XTestFakeButtonEvent(display_, 3, False, CurrentTime);
    XSync(display_, False);
}

void XDisplayClient::MovePointerTo(int x, int y) {
    if (display_ == nullptr) return;
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
}

void XDisplayClient::PressKey(const char* key_name) {
    if (display_ == nullptr) return;
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(key_name));
    // An unknown name, or a symbol on no key of the current keyboard map, presses nothing.
    if (code == 0) return;
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}

void XDisplayClient::Type(std::string_view text) {
    if (display_ == nullptr) return;
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    for (const char c : text) {
        const bool capital = c >= 'A' && c <= 'Z';
        // A letter or digit is its own key symbol name. Other characters have longer names (a
        // space is "space"), so they are not found and are skipped below.
        const char name[2] = {capital ? static_cast<char>(c - 'A' + 'a') : c, '\0'};
        const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name));
        if (code == 0) continue;
        // The key code names only the physical key, so "B" is sent as Shift down, b down, b up,
        // Shift up.
        if (capital) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (capital) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    }
    XSync(display_, False);
}

XColour XDisplayClient::PixelAt(int x, int y) const {
    if (display_ == nullptr) return {};
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    // A point off the screen ends here too: IgnoreErrors swallows the error and the result is
    // black, the same as a truly black pixel.
    if (image == nullptr) return {};
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
    const XColour colour{Channel(pixel, visual->red_mask), Channel(pixel, visual->green_mask),
                         Channel(pixel, visual->blue_mask)};
    XDestroyImage(image);
    return colour;
}

}  // namespace vardo::test_support
