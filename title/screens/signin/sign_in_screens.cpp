/*
 * Gives the factory the maker for the sign-in screen, under the screen's own name constant.
 */
#include "title/screens/signin/sign_in_screens.h"

#include "title/framework/screens/screen_factory.h"
#include "title/screens/signin/sign_in_screen.h"

namespace vardo {

void RegisterSignInScreens(ScreenFactory& factory) {
    factory.Register(SignInScreen::kScreenName, MakeScreen<SignInScreen>);
}

}  // namespace vardo
