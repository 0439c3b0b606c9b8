/*
 * Runs the two bumpers through one shared event handler, which asks the derived class for the next
 * screen by NextScreen or, for a key, by ScreenForKey. The shared constructor makes the hotspot
 * and the movie; the derived ones then run OnEnter and fade in.
 */
#include "title/screens/opening/bumper_screens.h"

#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {

BumperScreen::BumperScreen(RootDocument& document, std::string name, std::optional<std::string_view> background,
                           std::string_view hotspot, std::string_view movie)
    : OpeningScreen(document, std::move(name), background) {
    exit_hotspot_ = new HotspotProxy(hotspot, this, &ScreenHolder());
    movie_ = new MovieProxy(movie, this, &ScreenHolder());
}

void BumperScreen::OnDisplayed() {
    movie_->Play();
    DisableKeyboardCover();
}

bool BumperScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if ((event == TitleEvent::kMediaEnded && movie_->IsSource(source)) ||
        (event == TitleEvent::kMouseDown && exit_hotspot_->IsSource(source))) {
        // The end of the movie, a press and a key may follow one another closely; SwitchOnce lets
        // the first decide.
        SwitchOnce(NextScreen());
        return true;
    }
    if (IsKeyPress(event)) {
        SwitchOnce(ScreenForKey(argument.Value()));
        return true;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

PublisherBumperScreen::PublisherBumperScreen(RootDocument& document)
    : BumperScreen(document, kScreenName, kBackgroundName, kExitHotspotName, kMovieName) {
    // Called here and not in the shared constructor, where a virtual call would not yet reach this
    // class's OnEnter.
    OnEnter();
    FadeInAsBuilt();
}

bool PublisherBumperScreen::OnEnter() {
    ExitHotspot().EnableMouse();
    Movie().Show();
    ScreenBase::OnEnter();
    ReturnSprite().Hide();
    HelpSprite().Hide();
    return true;
}

MakerBumperScreen::MakerBumperScreen(RootDocument& document)
    : BumperScreen(document, kScreenName, std::nullopt, kExitHotspotName, kMovieName) {
    // Made before OnEnter, which shows it; the base was given no background.
    background_ = new ImageProxy(kBackgroundName, this, &ScreenHolder());
    OnEnter();
    FadeInAsBuilt();
}

bool MakerBumperScreen::OnEnter() {
    background_->Show();
    ExitHotspot().EnableMouse();
    Movie().Show();
    return true;
}

}  // namespace vardo
