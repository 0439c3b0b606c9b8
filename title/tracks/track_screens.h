#pragma once
// The factories of the track screens, registered by the player under their
// screen names: so far the track list.

namespace vardo {

class ScreenFactory;

void RegisterTrackScreens(ScreenFactory& factory);

}  // namespace vardo
