#pragma once
// The factories of the opening's four screens, registered by the player
// under their screen names.

namespace vardo {

class ScreenFactory;

void RegisterOpeningScreens(ScreenFactory& factory);

}  // namespace vardo
