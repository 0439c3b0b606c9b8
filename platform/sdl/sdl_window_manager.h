#pragma once
// Whether a window manager runs on the window's display. On X11, SDL's
// full screen is a request to the window manager (its full-screen state):
// with none running nobody grants it, and the window keeps its own size and
// place while SDL takes it for the desktop's. Off X11 the answer is yes.

struct SDL_Window;

namespace vardo::platform {

bool WindowManagerRuns(SDL_Window* window);

}  // namespace vardo::platform
