#pragma once
// The race's screen factory, registered by the player under its screen
// name.

namespace vardo {

class ScreenFactory;

void RegisterRaceScreens(ScreenFactory& factory);

}  // namespace vardo
