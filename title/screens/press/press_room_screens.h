#pragma once
// The factory of the press room, registered by the player under its screen
// name.

namespace vardo {

class ScreenFactory;

void RegisterPressRoomScreens(ScreenFactory& factory);

}  // namespace vardo
