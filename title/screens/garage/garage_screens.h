#pragma once
// The factory of the garage, registered by the player under its screen
// name.

namespace vardo {

class ScreenFactory;

void RegisterGarageScreens(ScreenFactory& factory);

}  // namespace vardo
