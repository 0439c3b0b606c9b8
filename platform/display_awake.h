#pragma once
// Keeping the display awake: while the title runs, the screen saver and the
// display's power saving must not start, because a child watching a movie or
// thinking over a screen touches neither mouse nor keyboard. The engine asks
// for it now and then; the platform layer decides how. Without a display
// (tests, headless runs) there is nothing to keep awake.

namespace vardo::platform {

using KeepAwakeFunction = void (*)();

// Tells the platform that the title is still running. Calls the installed
// function, or does nothing when none is installed.
void KeepDisplayAwake();

// Installs the display layer's way of keeping the display awake (nullptr
// removes it). A display layer that turns the screen saver off once for the
// whole run may install nothing.
void InstallKeepDisplayAwake(KeepAwakeFunction function);

}  // namespace vardo::platform
