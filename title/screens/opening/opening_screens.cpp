/*
 * Binds each opening screen's own kScreenName to a MakeScreen instantiation, so a name is defined
 * in its class alone; registration passes the functions without calling them, and no screen is
 * built here.
 */
#include "title/screens/opening/opening_screens.h"

#include "title/framework/screens/screen_factory.h"
#include "title/screens/opening/bumper_screens.h"
#include "title/screens/opening/credits_screen.h"
#include "title/screens/opening/title_movie_screen.h"

namespace vardo {

void RegisterOpeningScreens(ScreenFactory& factory) {
    factory.Register(PublisherBumperScreen::kScreenName, MakeScreen<PublisherBumperScreen>);
    factory.Register(MakerBumperScreen::kScreenName, MakeScreen<MakerBumperScreen>);
    factory.Register(TitleMovieScreen::kScreenName, MakeScreen<TitleMovieScreen>);
    factory.Register(CreditsScreen::kScreenName, MakeScreen<CreditsScreen>);
}

}  // namespace vardo
