/*
 * Plays the interlude over the race screen and then hands control back. The constructor shows the
 * pictures, sets the palette and starts the sound and the movie; from there events drive it, a
 * timer moving the background and the movie's end or stop leading to End. End is guarded by ended_
 * and changes the shared document before it asks the screen for the intro's removal. Start has to
 * come before the first timer tick, because it chooses background_.
 */
#include "title/race/screen/race_intro.h"

#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/screens/root_document.h"
#include "title/race/base/race_kinds.h"
#include "title/race/screen/race_screen.h"

namespace vardo {
namespace {

// The end timer's one moment: the next clock pass.
constexpr double kDropMoments[] = {0.0};

}  // namespace

RaceIntro::RaceIntro(RaceScreen& screen, const PaletteProxy* palette)
    : EventTarget(&screen),
      screen_(screen),
      movie_(std::make_unique<MovieProxy>(kMovieName, this, nullptr)),
      first_image_(std::make_unique<ImageProxy>(kFirstImageName, this, nullptr)),
      snow_(std::make_unique<ImageProxy>(kSnowName, this, nullptr)),
      rural_(std::make_unique<ImageProxy>(kRuralName, this, nullptr)),
      desert_(std::make_unique<ImageProxy>(kDesertName, this, nullptr)),
      last_frame_(std::make_unique<ImageProxy>(kLastFrameName, this, nullptr)),
      sounds_(std::make_unique<SoundPair>(kSoundFirstName, kSoundSecondName, this, nullptr)),
      background_timer_(std::make_unique<TimerProxy>(kBackgroundTimerName, this, nullptr)) {
    movie_->SetLayer(kMovieLayer);
    first_image_->SetLayer(kFirstImageLayer);
    for (ImageProxy* background : {snow_.get(), rural_.get(), desert_.get()}) background->SetLayer(kBackgroundLayer);
    last_frame_->SetLayer(kMovieLayer);
    Start();
    screen_.PaletteNow(palette, ScreenBase::kFirstTitleEntry, ScreenBase::kTitleEntryCount, 1);
    PlayMedia();
}

RaceIntro::~RaceIntro() {
    // End makes this timer, so an intro dropped before its movie finished has none to stop.
    if (end_timer_ != nullptr) end_timer_->Stop();
    background_timer_->Stop();
    for (ImageProxy* image : {first_image_.get(), snow_.get(), rural_.get(), desert_.get(), last_frame_.get()}) {
        image->Hide();
    }
    movie_->Hide();
    sounds_->Stop();
    screen_.FadeOut(ScreenBase::kFadeMilliseconds, ScreenBase::kFirstTitleEntry, ScreenBase::kTitleEntryCount, 1);
}

void RaceIntro::Start() {
    first_image_->Show();
    switch (screen_.Root().interlude_terrain) {
        case kTundraTerrain: background_ = snow_.get(); break;
        case kDesertTerrain: background_ = desert_.get(); break;
        default: background_ = rural_.get(); break;
    }
    background_->Show();
    background_timer_->Play();
    movie_->Show();
}

void RaceIntro::PlayMedia() {
    sounds_->Play();
    movie_->Play();
}

bool RaceIntro::FilterMouse(TitleEvent event) {
    // A false result lets the press go on to other handlers, as happens while the movie is not
    // playing and after the intro has ended.
    if (event != TitleEvent::kMouseDown || ended_ || !movie_->IsPlaying()) return false;
    movie_->Stop();
    return true;
}

bool RaceIntro::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if ((event == TitleEvent::kMediaEnded || event == TitleEvent::kMediaStopped) && movie_->IsSource(source)) {
        // Ended and stopped both arrive here; whichever comes second is taken without running End
        // again.
        if (!ended_) {
            movie_->Hide();
            last_frame_->Show();
            End();
        }
        return true;
    }
    if (event == TitleEvent::kTimerTick && background_timer_->IsSource(source)) {
        SeeSawStep();
        return true;
    }
    // A press on the intro's own pictures, with nothing over them to bring
    // it to the screen's filter, stops the movie as well.
    if (event == TitleEvent::kMouseDown && FilterMouse(event)) return true;
    return EventTarget::HandleEvent(event, source, argument);
}

void RaceIntro::SeeSawStep() {
    background_timer_->Stop();
    // The next y is worked out from the present one, so the picture's own position is part of the
    // see-saw's state.
    background_->MoveTo(0, see_saw_.Step(background_->GetY()));
    background_timer_->Play();
}

void RaceIntro::End() {
    ended_ = true;
    screen_.FadeOut(ScreenBase::kFadeMilliseconds, ScreenBase::kFirstTitleEntry, ScreenBase::kTitleEntryCount, 1);
    background_timer_->Stop();
    sounds_->Stop();
    RootDocument& document = screen_.Root();
    // A RaceScreen built with this race mode takes its resume branch.
    document.race_exited = true;
    document.race_mode = kResumedRace;
    // DropIntro just arms a timer of the screen's own, so the intro and end_timer_ are not
    // destroyed while this callback is still running.
    end_timer_ = std::make_unique<CycleTimer>(kDropMoments, this, nullptr, [this] { screen_.DropIntro(); });
    end_timer_->Play();
}

}  // namespace vardo
