#pragma once
// The sign-in's factory, registered by the player under its screen name.

namespace vardo {

class ScreenFactory;

void RegisterSignInScreens(ScreenFactory& factory);

}  // namespace vardo
