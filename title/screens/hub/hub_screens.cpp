/*
 * Ties the hub's and the interlude's names to the functions that make them, so that the factory
 * can build either by name.
 */
#include "title/screens/hub/hub_screens.h"

#include "title/framework/screens/screen_factory.h"
#include "title/screens/hub/hub_screen.h"
#include "title/screens/hub/interstitial_screen.h"

namespace vardo {

void RegisterHubScreens(ScreenFactory& factory) {
    factory.Register(HubScreen::kScreenName, MakeScreen<HubScreen>);
    factory.Register(InterstitialScreen::kScreenName, MakeScreen<InterstitialScreen>);
}

}  // namespace vardo
