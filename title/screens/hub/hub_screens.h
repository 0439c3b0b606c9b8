#pragma once
// The factories of the hub and of the interlude its blimp leads to,
// registered by the player under their screen names.

namespace vardo {

class ScreenFactory;

void RegisterHubScreens(ScreenFactory& factory);

}  // namespace vardo
