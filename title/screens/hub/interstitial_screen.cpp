/*
 * Plays a movie over a terrain picture that a timer moves up and down, then sends the players on
 * to the race screen. The constructor makes the proxies, runs OnEnter itself and fades in;
 * OnDisplayed later starts the sound and the movie. A press just stops the movie: the leaving is
 * done in HandleEvent, where the movie's end, stop or failure leads to Leave.
 */
#include "title/screens/hub/interstitial_screen.h"

#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/screens/root_document.h"

namespace vardo {

InterstitialScreen::InterstitialScreen(RootDocument& document) : ScreenBase(document, kScreenName, kBackgroundName) {
    ContextHolder* holder = &ScreenHolder();
    snow_ = new ImageProxy(kSnowName, this, holder);
    rural_ = new ImageProxy(kRuralName, this, holder);
    desert_ = new ImageProxy(kDesertName, this, holder);
    last_frame_ = new ImageProxy(kLastFrameName, this, holder);
    movie_ = new MovieProxy(kMovieName, this, holder);
    sound_ = new SoundPair(kSoundFirstName, kSoundSecondName, this, holder);
    see_saw_timer_ = new TimerProxy(kSeeSawTimerName, this, holder);
    // Comes after the proxies are made, since it uses them, and before the fade, so that the
    // pictures are already shown.
    OnEnter();
    FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
}

InterstitialScreen::~InterstitialScreen() {
    Root().StepTransition();
    FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
}

bool InterstitialScreen::OnEnter() {
    // Chosen before the timer starts, because SeeSawStep moves whatever picture is set here: 2
    // gives the snow, 3 the desert, 0 or 7 the rural one.
    switch (Root().interlude_terrain) {
        case kTundraTerrain: terrain_picture_ = snow_; break;
        case kDesertTerrain: terrain_picture_ = desert_; break;
        // There is no jungle picture.
        default: terrain_picture_ = rural_; break;
    }
    terrain_picture_->Show();
    see_saw_timer_->Play();
    movie_->Show();
    ScreenBase::OnEnter();
    ReturnSprite().Hide();
    HelpSprite().Hide();
    return true;
}

void InterstitialScreen::OnDisplayed() {
    sound_->Play();
    DisableKeyboardCover();
    EnableInterruptCover();
    movie_->Play();
}

bool InterstitialScreen::FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if (event == TitleEvent::kMouseDown && movie_->IsPlaying()) movie_->Stop();
    return ScreenBase::FilterInput(event, source, argument);
}

bool InterstitialScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    // A movie that cannot start leaves as its end does: no click could stop it.
    if ((event == TitleEvent::kMediaEnded || event == TitleEvent::kMediaStopped ||
         event == TitleEvent::kMediaFailed) &&
        movie_->IsSource(source)) {
        movie_->Hide();
        last_frame_->Show();
        Leave();
        return true;
    }
    if (event == TitleEvent::kTimerTick && see_saw_timer_->IsSource(source)) {
        SeeSawStep();
        return true;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

void InterstitialScreen::SeeSawStep() {
    // The timer rests while the picture moves; without the Play at the end the see-saw would stop
    // after one step.
    see_saw_timer_->Stop();
    const int32_t y = see_saw_.Step(terrain_picture_->GetY());
    terrain_picture_->MoveTo(0, y);
    see_saw_timer_->Play();
}

void InterstitialScreen::Leave() {
    see_saw_timer_->Stop();
    RootDocument& document = Root();
    // Set but not cleared here: coming from the hub, the flag keeps the value it had.
    if (document.PreviousScreenName() == kRaceScreenName) document.race_exited = true;
    document.race_mode = kResumeRaceMode;
    LeaveWithTransition(kRaceScreenName, RootDocument::kBlimp);
}

}  // namespace vardo
