#pragma once
// The factories of the track screens, registered by the player under their
// screen names: the track list, the race setup and the track editor.

namespace vardo {

class ScreenFactory;

void RegisterTrackScreens(ScreenFactory& factory);

}  // namespace vardo
