/*
 * Adds the race screen to the caller's factory, keyed by the screen class's own name constant.
 */
#include "title/race/screen/race_screens.h"

#include "title/framework/screens/screen_factory.h"
#include "title/race/screen/race_screen.h"

namespace vardo {

void RegisterRaceScreens(ScreenFactory& factory) { factory.Register(RaceScreen::kScreenName, MakeScreen<RaceScreen>); }

}  // namespace vardo
