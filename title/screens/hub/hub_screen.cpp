/*
 * Runs the hub: builds its movies, sounds, timers and buttons, picks the clip that greets the
 * player, and turns clicks and media events into further clips or screen switches. The constructor
 * makes everything and then enters the screen. OnDisplayed starts the blimp, the ambient sound and
 * the greeting, and from there HandleEvent carries the sequence on as clips end, fail or are
 * stopped. The greeting depends on name_typed, hub_intro_played, race_exited and award_results in
 * the root document. Several of these are changed here, so the order in which they are read and
 * cleared matters.
 */
#include "title/screens/hub/hub_screen.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/title/context_manager.h"
#include "title/framework/base/member_callback.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/scene/recurrent_scheduler.h"
#include "title/framework/screens/root_document.h"

namespace vardo {
namespace {

constexpr int16_t kImageKind = static_cast<int16_t>(ProxyKind::kImage);
constexpr int16_t kSpriteKind = static_cast<int16_t>(ProxyKind::kSpriteMovie);
constexpr int16_t kMovieKind = static_cast<int16_t>(ProxyKind::kStreamMovie);

// A single moment, shared by the two blink timers, so the lit and the dark phase of the blinking
// use the same interval.
constexpr double kBlinkMoments[] = {HubScreen::kBlinkSeconds};

void SetMovieReadAhead(uint32_t rate) {
    if (ContextManager* contexts = ContextManager::Instance()) contexts->SetPreloadFeedRate(rate);
}

// A null name has to become nullopt before a string_view is built, since building one from a null
// pointer is undefined.
Button::Name NameOrNone(const char* name) {
    return name != nullptr ? Button::Name(std::string_view(name)) : std::nullopt;
}

// Compares the address of the timer's record with the event's source, so it matches this very
// timer and not one that merely has an equal name.
bool IsOn(const CycleTimer* timer, const NameRecord* source) {
    return timer != nullptr && source == &timer->Record();
}

}  // namespace

// Order matters: opening1_ must exist before the group and buttons take it as companion clip, and
// all members must be made before OnEnter runs. The destructor deletes none of these objects; each
// is handed the screen's holder when it is made.
HubScreen::HubScreen(RootDocument& document, ChanceGenerator& chance)
    : ScreenBase(document, kScreenName, kBackgroundName) {
    ContextHolder* holder = &ScreenHolder();
    opening1_ = new MovieProxy(kOpening1Name, this, holder);
    opening2_ = new MovieProxy(kOpening2Name, this, holder);
    for (size_t i = 0; i < kRecordMovieNames.size(); ++i) {
        record_movies_[i] = new MovieProxy(kRecordMovieNames[i], this, holder);
    }
    thanks1_ = new MovieProxy(kThanks1Name, this, holder);
    thanks2_ = new MovieProxy(kThanks2Name, this, holder);
    layout_movie_ = new MovieProxy(kLayoutMovieName, this, holder);
    idle_sprite_ = new SpriteProxy(kIdleSpriteName, this, holder);
    for (size_t i = 0; i < kCharacterMovieNames.size(); ++i) {
        character_movies_[i] = new MovieProxy(kCharacterMovieNames[i], this, holder);
    }
    scheduler_ = new RecurrentScheduler(kRecurrentTimerName, this, holder, chance);
    scheduler_->SetLevel(kIdleLevel);
    for (const char* name : kIdleMovieNames) scheduler_->AddItem(kMovieKind, name, true, nullptr, false, false);
    blimp_timer_ = new TimerProxy(kBlimpTimerName, this, holder);
    blink_on_timer_ = new CycleTimer(kBlinkMoments, this, holder);
    blink_off_timer_ = new CycleTimer(kBlinkMoments, this, holder);
    blimp_ = new ImageProxy(kBlimpImageName, this, holder);
    press_ = new ImageProxy(kPressImageName, this, holder);

    // The narration introduces the buttons in help's preview; the document's
    // interrupt cover cuts what is being said short.
    group_ = new ButtonGroup(kNarrationName, kMovieKind, document.InterruptCover(), this, holder);
    group_->SetCompanionClip(opening1_);
    // Read once here because the destructor clears name_typed. It selects between the first and
    // the later speeches below, and OnHelpClicked drops it after the first use of help.
    first_visit_ = document.name_typed;
    const ButtonSpec spec{group_, holder, kMovieKind, kImageKind};
    const auto action = [this](void (HubScreen::*member)()) {
        return std::make_unique<MemberCallbackOf<HubScreen>>(this, member);
    };
    // The index serves as the Member value, the row in kMembers and the slot in members_, so the
    // three must stay in the same order.
    for (int16_t index = 0; index < kMemberCount; ++index) {
        const MemberNames& names = kMembers[static_cast<size_t>(index)];
        const Button::Name speech = NameOrNone(first_visit_ ? names.first_speech : names.later_speech);
        Button* button = nullptr;
        switch (index) {
            case kReturnMember:
            case kHelpMember:
                // Return and help already exist in the screen base, so they are only given this
                // screen's speech, callback and owner. The destructor has to undo the owner.
                button = index == kReturnMember ? &ReturnButton() : &HelpButton();
                button->SetClickMedia(speech, kMovieKind);
                button->SetClickCallback(
                    action(index == kReturnMember ? &HubScreen::OnReturnClicked : &HubScreen::OnHelpClicked));
                button->SetOwner(group_);
                break;
            case kTechMember:
            case kPressMember:
                // These two carry a screen name in place of a callback: the garage for
                // kTechMember, the trophy room for kPressMember.
                button = new Button(names.hotspot, NameOrNone(names.rollover), speech, spec,
                                    std::string(index == kTechMember ? kGarageScreenName : kTrophyRoomScreenName),
                                    nullptr, std::nullopt);
                break;
            case kBlimpMember:
                button = new Button(names.hotspot, NameOrNone(names.rollover), speech,
                                    ButtonSpec{group_, holder, kMovieKind, kSpriteKind},
                                    action(&HubScreen::OnBlimpClicked), nullptr, std::nullopt);
                break;
            default: {
                void (HubScreen::*callback)() = index == kRaceMember     ? &HubScreen::OnRaceClicked
                                                : index == kLayoutMember ? &HubScreen::OnLayoutClicked
                                                                         : &HubScreen::OnCharacterClicked;
                button = new Button(names.hotspot, NameOrNone(names.rollover), speech, spec, action(callback), nullptr,
                                    std::nullopt);
                break;
            }
        }
        button->SetCompanionClip(opening1_);
        group_->AddMember(button);
        members_[static_cast<size_t>(index)] = button;
    }
    for (const Member main : kMainMembers) members_[main]->SetMain(true);
    // The blimp's light plays while the pointer is over it, in the blimp's
    // place; a press acts at once.
    Button& blimp_button = *members_[kBlimpMember];
    blimp_button.SetAnimateOnEnter(true);
    blimp_button.SetActOnPress(true);
    blimp_button.SetIdlePicture(blimp_);

    ambient_ = new SoundPair(kAmbientFirstName, kAmbientSecondName, this, holder);
    blimp_remark_ = new SoundProxy(kBlimpRemarkName, this, holder);
    close_finish_ = new SoundProxy(kCloseFinishName, this, holder);
    clear_finish_ = new SoundProxy(kClearFinishName, this, holder);
    unplayed_remark_ = new SoundProxy(kUnplayedRemarkName, this, holder);
    // A random starting point; OnCharacterClicked then steps through the movies in order. The
    // bound of size minus one keeps the index inside the array.
    character_index_ = static_cast<int16_t>(RandomInt(0, static_cast<int32_t>(kCharacterMovieNames.size()) - 1));
    // Stays at zero for as long as the hub lives; the destructor puts the default rate back.
    SetMovieReadAhead(0);
    // Called from the constructor, so it runs with HubScreen's own members only and needs every
    // proxy and button above to be in place.
    OnEnter();
    FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
}

HubScreen::~HubScreen() {
    // Ends the first visit: a hub built later uses the later speeches unless name_typed has been
    // set again.
    Root().name_typed = false;
    FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    SetMovieReadAhead(ContextManager::kDefaultPreloadFeedRate);
    // The screen base's buttons outlive the group in the holder.
    ReturnButton().SetOwner(this);
    HelpButton().SetOwner(this);
}

// The four plain outcomes get thanks1_, after which the idle movies resume. Other kinds get
// thanks2_, whose end leads on to the record movie.
MovieProxy* HubScreen::ThanksMovie() const {
    const int32_t kind = Root().award_results.kind;
    const bool plain = kind == kNoAward || kind == kWinAward || kind == kOnlySecondFinishedAward ||
                       kind == kFinishedBehindAward;
    return plain ? thanks1_ : thanks2_;
}

// Maps the award kind to a movie by its distance from kTop10Award: that kind gives index 0, the
// next one index 1. The record movie names must therefore follow the order of the award kinds.
// Kinds outside the range give null, which callers must check.
MovieProxy* HubScreen::RecordMovie() const {
    const int32_t kind = Root().award_results.kind;
    if (kind < kTop10Award || kind > kFastestAverageAward) return nullptr;
    return record_movies_[static_cast<size_t>(kind - kTop10Award)];
}

bool HubScreen::IsRecordMovie(const NameRecord* source) const {
    for (const MovieProxy* movie : record_movies_) {
        if (movie->IsSource(source)) return true;
    }
    return false;
}

bool HubScreen::IsCharacterMovie(const NameRecord* source) const {
    for (const MovieProxy* movie : character_movies_) {
        if (movie->IsSource(source)) return true;
    }
    return false;
}

// These sounds leave the picture alone, so their end or stop only has to lift the interrupt cover.
bool HubScreen::IsNarratorSound(const NameRecord* source) const {
    for (const SoundProxy* sound : {blimp_remark_, close_finish_, clear_finish_, unplayed_remark_}) {
        if (sound->IsSource(source)) return true;
    }
    return false;
}

bool HubScreen::CameBackFromARace() const {
    const std::string& previous = Root().PreviousScreenName();
    return previous == kRaceScreenName || previous == kInterstitialScreenName;
}

bool HubScreen::OnEnter() {
    RootDocument& document = Root();
    layout_movie_->Show();
    idle_sprite_->Show();
    // The members take the mouse.
    group_->EnableAll();
    blimp_->Show();
    press_->Show();
    if (document.name_typed) group_->SetActivation(1);
    // The narrator's picture: thanks for players back from a race they
    // left, else the resting picture.
    if (!document.name_typed && document.hub_intro_played && CameBackFromARace() && document.race_exited) {
        ThanksMovie()->Show();
    } else {
        opening1_->Show();
    }
    ScreenBase::OnEnter();
    return true;
}

void HubScreen::OnDisplayed() {
    blimp_timer_->Play();
    idle_sprite_->Play();
    DisableKeyboardCover();
    PlayArrivalClip();
    ambient_->Play();
}

// Picks one greeting: the introduction once per document, the thanks movie after a race that was
// left, a remark on the margin after a finished one, or straight to the idle movies when arriving
// from elsewhere.
void HubScreen::PlayArrivalClip() {
    RootDocument& document = Root();
    if (!document.hub_intro_played) {
        document.hub_intro_played = true;
        if (document.name_typed) {
            SetMovieClip(opening1_);
        } else {
            // OnEnter has put up opening1_, so it is swapped for opening2_ before that clip
            // starts.
            opening1_->Hide();
            opening2_->Show();
            SetMovieClip(opening2_);
        }
        EnableInterruptCover();
        return;
    }
    if (!CameBackFromARace()) {
        scheduler_->Restart();
        return;
    }
    if (document.race_exited) {
        SetMovieClip(ThanksMovie());
        EnableInterruptCover();
        // Used up here, so that the next return from a race is not greeted with thanks unless the
        // flag is set again.
        document.race_exited = false;
        return;
    }
    // The idle movies wait for the next clip's end, or the next screen.
    const int32_t outcome = document.award_results.margin_class;
    if (outcome == kCloseMargin) SetInterruptibleSoundClip(close_finish_);
    if (outcome == kClearMargin) SetInterruptibleSoundClip(clear_finish_);
    opening1_->Show();
}

void HubScreen::BackToRest() {
    // Hiding comes first because the current clip may be opening1_ itself; in the reverse order
    // the resting picture would end up hidden.
    if (MovieProxy* clip = MovieClip()) clip->Hide();
    opening1_->Show();
    scheduler_->Restart();
    DisableInterruptCover();
}

// Cuts short what the narrator is saying, then passes the event on to the screen base in every
// case. Only the openings require a mouse press; the thanks, record movies and remarks are stopped
// by whatever event arrives here.
bool HubScreen::FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if (event == TitleEvent::kMouseDown) {
        if (opening1_->IsPlaying()) opening1_->Stop();
        if (opening2_->IsPlaying()) {
            opening2_->Stop();
            // Returns early so that the checks below do not stop a second clip for the same press.
            return ScreenBase::FilterInput(event, source, argument);
        }
    }
    bool record_or_thanks = thanks1_->IsPlaying() || thanks2_->IsPlaying();
    for (MovieProxy* movie : record_movies_) record_or_thanks = record_or_thanks || movie->IsPlaying();
    if (record_or_thanks) {
        StopMovieClip();
    } else if (blimp_remark_->IsPlaying() || close_finish_->IsPlaying() || clear_finish_->IsPlaying() ||
               unplayed_remark_->IsPlaying()) {
        StopClip();
    }
    return ScreenBase::FilterInput(event, source, argument);
}

bool HubScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    using enum TitleEvent;
    switch (event) {
        case kMediaFailed:
            // A clip that cannot start (the sound channel taken) is over as
            // at its end; the idle sprite, played again, would only fail again.
            if (idle_sprite_->IsSource(source)) break;
            // Treating failure as an end keeps the flow going: if the layout movie cannot play,
            // the click still leads to the load track screen.
            [[fallthrough]];
        case kMediaEnded:
            if (IsCharacterMovie(source)) {
                // Pairs with EnableScreenCover in OnCharacterClicked; character movies use that
                // cover, not the interrupt cover the other clips use.
                DisableScreenCover();
                opening1_->Show();
                return true;
            }
            if (opening1_->IsSource(source) || thanks1_->IsSource(source)) {
                scheduler_->Restart();
                DisableInterruptCover();
                thanks1_->Hide();
                opening1_->Show();
                return true;
            }
            if (opening2_->IsSource(source)) {
                scheduler_->Restart();
                DisableInterruptCover();
                opening1_->Show();
                opening2_->Hide();
                return true;
            }
            if (IsNarratorSound(source)) {
                DisableInterruptCover();
                return true;
            }
            if (thanks2_->IsSource(source)) {
                thanks2_->Hide();
                // The interrupt cover stays on, since the record movie continues the same
                // greeting. BackToRest lifts it when that movie ends.
                if (MovieProxy* record = RecordMovie()) SetMovieClip(record);
                return true;
            }
            if (IsRecordMovie(source)) {
                BackToRest();
                return true;
            }
            if (layout_movie_->IsSource(source)) {
                SwitchScreen(kLoadTrackScreenName, TitleDocument::kFreezeRedraw);
                return true;
            }
            if (idle_sprite_->IsSource(source)) {
                // Rewinding and playing again at each end makes the sprite loop.
                idle_sprite_->Rewind();
                idle_sprite_->Play();
                return true;
            }
            break;
        case kMediaStopped:
            // A stopped clip goes straight to rest, so cutting thanks2_ short also skips the
            // record movie that its natural end would have started.
            if (opening1_->IsSource(source) || opening2_->IsSource(source) || thanks1_->IsSource(source) ||
                thanks2_->IsSource(source) || IsRecordMovie(source)) {
                BackToRest();
                return true;
            }
            if (IsNarratorSound(source)) {
                DisableInterruptCover();
                return true;
            }
            break;
        case kTimerTick:
            if (blimp_timer_->IsSource(source)) {
                MoveBlimp();
                return true;
            }
            if (IsOn(blink_on_timer_, source)) {
                OnFirstBlinkTick();
                return true;
            }
            if (IsOn(blink_off_timer_, source)) {
                OnSecondBlinkTick();
                return true;
            }
            break;
        default: break;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

void HubScreen::GoBack() { SwitchScreen(kSignInScreenName, TitleDocument::kFreezeRedraw); }

void HubScreen::OnReturnClicked() { ReturnSprite().Play(); }

void HubScreen::OnRaceClicked() {
    // Tells this route from the layout one, which stores 0; set before the switch so the value is
    // in place when the next screen opens.
    Root().race_path = 1;
    SwitchScreen(kRaceSetupScreenName, TitleDocument::kFreezeRedraw);
}

void HubScreen::OnLayoutClicked() {
    EnableInterruptCover();
    layout_movie_->Play();
    // The movie's end leads to the track layouts.
    Root().race_path = 0;
}

void HubScreen::OnCharacterClicked() {
    opening1_->Hide();
    MovieProxy* movie = character_movies_[static_cast<size_t>(character_index_)];
    movie->Show();
    movie->Play();
    // Steps to the next movie and wraps: from the last index, size minus one, it returns to 0.
    // Each movie is thus shown once before one repeats.
    character_index_ = static_cast<int16_t>((character_index_ + 1) % static_cast<int16_t>(character_movies_.size()));
    EnableScreenCover();
}

void HubScreen::OnBlimpClicked() {
    // With a race margin on record the blimp leads to the interstitial screen; without one it only
    // makes its remark.
    if (Root().award_results.margin_class != kNoMargin) {
        SwitchScreen(kInterstitialScreenName, TitleDocument::kFreezeRedraw);
        return;
    }
    SetInterruptibleSoundClip(blimp_remark_);
}

void HubScreen::OnHelpClicked() {
    HelpSprite().Play();
    if (first_visit_) {
        // Switched before the group starts, and only on the first use of help in this screen's
        // life.
        UseLaterVisitSpeech();
        first_visit_ = false;
    }
    members_[kCharacterMember]->DisableMouse();
    group_->Start();
    // Begins with the dark phase: this timer's tick clears the rollovers and starts
    // blink_on_timer_, whose tick lights them and starts this one again.
    blink_off_timer_->Play();
}

void HubScreen::UseLaterVisitSpeech() {
    // Every member but the character, which keeps the speech it was built with.
    for (const Member member : {kLayoutMember, kRaceMember, kTechMember, kPressMember, kReturnMember, kHelpMember,
                                kBlimpMember}) {
        members_[member]->SetClickMedia(kMembers[member].later_speech, kMovieKind);
    }
}

// Bobs the blimp one unit per tick between kBlimpTop and kBlimpBottom. At the top it turns and
// goes to kBlimpTop + 1, then + 2 on the next tick, until the bottom turns it back. A position
// outside the range is first set on the limit, and the tick after that does the turn. Each call
// restarts the timer for the next step.
void HubScreen::MoveBlimp() {
    blimp_timer_->Stop();
    int32_t y = blimp_->GetY();
    if (y < kBlimpTop) {
        y = kBlimpTop;
    } else if (y > kBlimpBottom) {
        y = kBlimpBottom;
    } else if (y == kBlimpTop) {
        blimp_moving_up_ = false;
        y = kBlimpTop + 1;
    } else if (y == kBlimpBottom) {
        blimp_moving_up_ = true;
        y = kBlimpBottom - 1;
    } else {
        y += blimp_moving_up_ ? -1 : 1;
    }
    blimp_->MoveTo(0, y);
    blimp_timer_->Play();
}

void HubScreen::OnFirstBlinkTick() {
    for (const Member main : kMainMembers) members_[main]->ShowRollover(true);
    blink_off_timer_->Play();
}

// The blinking ends here: if the pointer is on a watched member, blink_on_timer_ is not started,
// and nothing lights the rollovers again until help is clicked.
void HubScreen::OnSecondBlinkTick() {
    bool pointer_on_a_member = false;
    for (const Member member : kBlinkWatchedMembers) {
        pointer_on_a_member = pointer_on_a_member || members_[member]->IsHovered();
    }
    if (!pointer_on_a_member) blink_on_timer_->Play();
    for (const Member main : kMainMembers) members_[main]->ShowRollover(false);
    // Must follow the loop above, which also clears the rollover of a main member under the
    // pointer; this puts it back.
    for (Button* member : members_) {
        if (member->IsHovered()) member->ShowRollover(true);
    }
}

}  // namespace vardo
