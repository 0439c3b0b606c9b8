#include "platform/sdl/sdl_window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace vardo::platform {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

bool g_x_error = false;

int NoteXError(Display*, XErrorEvent*) {
    g_x_error = true;
    return 0;
}

// The window a window's check property names, or None.
Window CheckedWindow(Display* display, Window window, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        named = static_cast<Window>(*reinterpret_cast<const unsigned long*>(data));
    }
    if (data != nullptr) XFree(data);
    return named;
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // A running window manager names a window of its own on the root, which
    // names itself; SDL asks the same before it leaves full screen to one.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return true;
    // A window left named by a manager that has gone answers an error.
    XSync(display, False);
    g_x_error = false;
    XErrorHandler previous = XSetErrorHandler(NoteXError);
    const Window named = CheckedWindow(display, attributes.root, check);
    const bool runs = named != None && CheckedWindow(display, named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    return runs && !g_x_error;
}

#else

bool WindowManagerRuns(SDL_Window*) { return true; }

#endif

}  // namespace vardo::platform
