/*
 * Builds a screen that works on the base class alone: the constructor wires the return button,
 * shows the sprites and starts the fade, and the destructor fades out.
 */
#include "title/framework/screens/stand_in_screen.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "title/framework/base/member_callback.h"

namespace vardo {

StandInScreen::StandInScreen(RootDocument& document, std::string name)
    : ScreenBase(document, std::move(name), std::nullopt) {
    std::printf("screen %s: stand-in\n", Name().c_str());
    std::fflush(stdout);
    ReturnButton().SetClickCallback(std::make_unique<MemberCallbackOf<ScreenBase>>(this, &ScreenBase::GoBack));
    // The shared hotspot keeps what the screen before did to it.
    ReturnButton().EnableMouse();
    // The sprites are shown before the fade in is asked for.
    OnEnter();
    FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
}

StandInScreen::~StandInScreen() { FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1); }

}  // namespace vardo
