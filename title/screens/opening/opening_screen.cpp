/*
 * Gives the opening's screens a common fade in and out and a switch that works once per screen
 * object.
 */
#include "title/screens/opening/opening_screen.h"

#include <utility>

#include "title/framework/base/title_document.h"

namespace vardo {

OpeningScreen::OpeningScreen(RootDocument& document, std::string name, std::optional<std::string_view> background)
    : ScreenBase(document, std::move(name), background) {}

OpeningScreen::~OpeningScreen() { FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1); }

void OpeningScreen::SwitchOnce(std::string_view name) {
    // Nothing resets the flag, so a later request is dropped, even one naming another screen.
    if (switched_) return;
    switched_ = true;
    SwitchScreen(name, TitleDocument::kFreezeRedraw);
}

void OpeningScreen::FadeInAsBuilt() { FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1); }

}  // namespace vardo
