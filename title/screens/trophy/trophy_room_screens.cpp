/*
 * Ties the trophy room's screen name to the function that builds its screen, in the given factory.
 */
#include "title/screens/trophy/trophy_room_screens.h"

#include "title/framework/screens/screen_factory.h"
#include "title/screens/trophy/trophy_room_screen.h"

namespace vardo {

void RegisterTrophyRoomScreens(ScreenFactory& factory) {
    factory.Register(TrophyRoomScreen::kScreenName, MakeScreen<TrophyRoomScreen>);
}

}  // namespace vardo
