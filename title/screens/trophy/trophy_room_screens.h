#pragma once
// The factory of the trophy room, registered by the player under its
// screen name.

namespace vardo {

class ScreenFactory;

void RegisterTrophyRoomScreens(ScreenFactory& factory);

}  // namespace vardo
