/*
 * Ties the garage's screen name to the factory that makes it, so the screen can be created by
 * name.
 */
#include "title/screens/garage/garage_screens.h"

#include "title/framework/screens/screen_factory.h"
#include "title/screens/garage/garage_screen.h"

namespace vardo {

void RegisterGarageScreens(ScreenFactory& factory) {
    factory.Register(GarageScreen::kScreenName, MakeScreen<GarageScreen>);
}

}  // namespace vardo
