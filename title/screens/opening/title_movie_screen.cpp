/*
 * Plays one movie between two still pictures and ends in a single switch to the sign-in screen.
 * Construction makes the proxies, enters and fades in; OnDisplayed then trades the start picture
 * for the running movie. After that the movie's end, a click on the hotspot or a key leads to
 * SwitchOnce, and HasSwitched tells the later ones that the screen is already leaving.
 */
#include "title/screens/opening/title_movie_screen.h"

#include "engine/runtime/title/context_manager.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

void SetMovieReadAhead(uint32_t rate) {
    // With no context manager the rate is left alone.
    if (ContextManager* contexts = ContextManager::Instance()) contexts->SetPreloadFeedRate(rate);
}

}  // namespace

TitleMovieScreen::TitleMovieScreen(RootDocument& document) : OpeningScreen(document, kScreenName, std::nullopt) {
    SetMovieReadAhead(0);
    end_background_ = new ImageProxy(kEndBackgroundName, this, &ScreenHolder());
    start_background_ = new ImageProxy(kStartBackgroundName, this, &ScreenHolder());
    exit_hotspot_ = new HotspotProxy(kExitHotspotName, this, &ScreenHolder());
    movie_ = new MovieProxy(kMovieName, this, &ScreenHolder());
    // Entering before the fade puts the start picture up in time to be faded in.
    OnEnter();
    FadeInAsBuilt();
}

TitleMovieScreen::~TitleMovieScreen() { SetMovieReadAhead(ContextManager::kDefaultPreloadFeedRate); }

bool TitleMovieScreen::OnEnter() {
    start_background_->Show();
    exit_hotspot_->EnableMouse();
    movie_->Show();
    return true;
}

void TitleMovieScreen::OnDisplayed() {
    start_background_->Hide();
    movie_->Play();
    DisableKeyboardCover();
}

void TitleMovieScreen::StopAndLeave() {
    // A held key stops the movie once, not on each repeat.
    if (HasSwitched()) return;
    movie_->Stop();
    SwitchOnce(kSignInScreenName);
}

bool TitleMovieScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if (event == TitleEvent::kMediaEnded && movie_->IsSource(source)) {
        // The end picture belongs to a movie that ran to its end, not to one
        // that ends after the screen has already asked to go.
        if (!HasSwitched()) end_background_->Show();
        SwitchOnce(kSignInScreenName);
        return true;
    }
    if ((event == TitleEvent::kMouseDown && exit_hotspot_->IsSource(source)) || IsKeyPress(event)) {
        StopAndLeave();
        return true;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

}  // namespace vardo
