/*
 * Ties the press room's screen name to its maker, so the factory can build it.
 */
#include "title/screens/press/press_room_screens.h"

#include "title/framework/screens/screen_factory.h"
#include "title/screens/press/press_room_screen.h"

namespace vardo {

void RegisterPressRoomScreens(ScreenFactory& factory) {
    factory.Register(PressRoomScreen::kScreenName, MakeScreen<PressRoomScreen>);
}

}  // namespace vardo
