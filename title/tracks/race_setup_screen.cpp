/*
 * Runs the setup before a race in three phases: the mode, the track with its laps, and the cars,
 * each confirmed by OK. A choice is noted in pending_; Ok plays the OK sprite, whose end calls
 * CommitPending, and the sign sprites started there carry the screen to the next phase when they
 * end. Going back uses the same sign ends, with going_back_ telling EnterRacersPhase to pass
 * through to the mode. Results go to the root document and its player files, while RacerChoice
 * works the cars. StartRace leaves for the race, after rendering car pictures if some are pending.
 */
#include "title/tracks/race_setup_screen.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "title/framework/base/member_callback.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/screens/root_document.h"
#include "title/race/base/race_kinds.h"
#include "title/tracks/files/track_file.h"
#include "title/tracks/track_pages.h"

namespace vardo {
namespace {

using Screen = RaceSetupScreen;

constexpr int16_t kSoundKind = static_cast<int16_t>(ProxyKind::kSound);
constexpr int16_t kImageKind = static_cast<int16_t>(ProxyKind::kImage);

constexpr double kBoundTimerMoments[] = {Screen::kBoundTimerSeconds};
constexpr double kRenderDelayMoments[] = {Screen::kRenderDelaySeconds};
constexpr int kFirstRacer = 0;
constexpr int kSecondRacer = 1;

// Gives the arrow flash its firing times: 0.5 seconds for step 1, 1.0 for step 2, and so on, one
// entry for each of the RacerChoice::kFlashSteps steps.
std::vector<double> FlashMoments() {
    std::vector<double> moments;
    for (int step = 1; step <= RacerChoice::kFlashSteps; ++step) moments.push_back(0.5 * step);
    return moments;
}

}  // namespace

// Tells the screen that a page arrow's click sound ended.
class RaceSetupScreen::ClickEnd final : public MediaListener {
public:
    explicit ClickEnd(RaceSetupScreen& screen) : screen_(screen) {}
    void OnMediaStarted() override {}
    void OnMediaEnded(TitleEvent end) override {
        // An end reported with another event, such as kMediaFailed, changes nothing.
        if (end == TitleEvent::kMediaEnded) screen_.HideCarArrowHighlights();
    }

private:
    RaceSetupScreen& screen_;
};

// Builds the proxies first, then the buttons, then the racer choice, as each stage takes pointers
// made by the one before. Proxies created with plain new are handed to the holder, which is why
// some sounds keep no pointer here.
RaceSetupScreen::RaceSetupScreen(RootDocument& document) : NarratingScreen(document, kScreenName, kBackgroundName) {
    ContextHolder* holder = &ScreenHolder();
    document.ClearPlayerLists();
    // The flag must be read before the OnEnter call below sets it; on a first visit it is still
    // false and the introductions stay due. A later visit marks all five as played, so NarrateOnce
    // skips them, though Help still speaks the current hint_.
    if (document.race_setup_visited) {
        welcome_played_ = mode_intro_played_ = track_intro_played_ = versus_intro_played_ = racers_intro_played_ =
            true;
    }
    const auto sound = [this, holder](const char* name) { return new SoundProxy(name, this, holder); };

    lap_click_ = sound(kLapClickName);
    lap_buzz_ = sound(kLapBuzzName);
    ambient_ = new SoundPair(kAmbientFirstName, kAmbientSecondName, this, holder);
    sound(kTrackClickName);
    ok_click_ = sound(kOkClickName);
    sign_up_ = sound(kSignUpName);
    sign_down_ = sound(kSignDownName);
    for (const char* name : kUnplayedSoundNames) sound(name);
    sound(kArrowClickName);
    welcome_ = sound(kWelcomeName);
    track_intro_ = sound(kTrackIntroName);
    racers_intro_ = sound(kRacersIntroName);
    name_prompt_ = sound(kNamePromptName);
    name_missing_ = sound(kNameMissingName);
    track_hint_ = sound(kTrackHintName);
    racers_hint_ = sound(kRacersHintName);
    mode_intro_ = sound(kModeIntroName);
    no_track_chosen_ = sound(kNoTrackChosenName);
    sound(kReturnClickName);
    sound(kHelpClickName);
    render_start_ = sound(kRenderStartName);
    render_end_ = sound(kRenderEndName);
    ok_sprite_ = new SpriteProxy(kOkSpriteName, this, holder);
    track_sign_ = new SpriteProxy(kTrackSignName, this, holder);
    mode_sign_ = new SpriteProxy(kModeSignName, this, holder);
    const auto image = [this, holder](const char* name) { return new ImageProxy(name, this, holder); };
    one_racer_box_ = image(kOneRacerBoxName);
    two_racer_box_ = image(kTwoRacerBoxName);
    left_overlay_ = image(kLeftOverlayName);
    black_background_ = image(kBlackBackgroundName);
    no_track_ = image(kNoTrackName);
    four_arrows_ = image(kFourArrowsName);
    two_arrows_ = image(kTwoArrowsName);
    name_prompt_picture_ = image(kNamePromptPictureName);
    ok_sign_ = image(kOkSignName);
    for (size_t i = 0; i < track_highlights_.size(); ++i) track_highlights_[i] = image(kTrackHighlightNames[i]);
    // The holder deletes the portraits; the list only keeps their order.
    for (const char* name : kPortraitNames) portraits_.Append(image(name));
    portraits_.ResetCursor();

    group_ = new ButtonGroup(std::nullopt, kSoundKind, document.InterruptCover(), this, holder);
    for (size_t i = 0; i < arches_.size(); ++i) arches_[i] = new TextProxy(kArchNames[i], this, holder);
    first_sign_ = new TextProxy(kFirstSignName, this, holder);
    name_field_ = new TextProxy(kNameFieldName, this, holder);
    lap_text_ = new TextProxy(kLapTextName, this, holder);
    for (size_t i = 0; i < track_names_.size(); ++i) track_names_[i] = new TextProxy(kTrackNameNames[i], this, holder);
    cursor_timer_ = new TimerProxy(kCursorTimerName, this, holder);
    for (CycleTimer*& timer : bound_timers_) timer = new CycleTimer(kBoundTimerMoments, this, holder);
    const std::vector<double> flash = FlashMoments();
    // The lambda reaches racers_, which is made only near the end of the constructor, so this
    // timer must not play before then; EnterRacersPhase starts it.
    arrow_flash_ = new CycleTimer(flash, this, holder, [this] { racers_->FlashArrows(arrow_flash_->FireCount()); });
    render_timer_ = new CycleTimer(kRenderDelayMoments, this, holder);
    for (size_t i = 0; i < car_windows_.size(); ++i) {
        car_windows_[i] = new CanvasProxy(RacerChoiceActors::kCarWindowNames[i], this, holder);
    }
    for (size_t i = 0; i < windows_.size(); ++i) windows_[i] = new CanvasProxy(kWindowNames[i], this, holder);
    for (size_t column = 0; column < stats_.size(); ++column) {
        for (size_t i = 0; i < stats_[column].size(); ++i) {
            stats_[column][i] = new TextProxy(RacerChoiceActors::kStatNames[column][i], this, holder);
        }
    }

    const ButtonSpec spec{group_, holder, kSoundKind, kImageKind};
    // Binds a method together with the argument it will get, so that one method serves several
    // buttons: the two track windows both run ChooseTrackWindow, with 0 and 1.
    const auto with_value = [this](void (Screen::*member)(int16_t), int16_t value) {
        auto callback = std::make_unique<MemberCallbackOf<Screen>>(this);
        callback->SetWithValue(member, value);
        return callback;
    };
    const auto plain = [this](void (Screen::*member)()) { return std::make_unique<MemberCallbackOf<Screen>>(this, member); };
    for (int16_t index = 0; index < static_cast<int16_t>(kButtons.size()); ++index) {
        std::unique_ptr<MemberCallback> action;
        switch (index) {
            case kTrack1Member:
            case kTrack2Member:
                action = with_value(&Screen::ChooseTrackWindow, static_cast<int16_t>(index - kTrack1Member));
                break;
            case kTrackLeftMember: action = with_value(&Screen::ShowTrackPage, kPageLeft); break;
            case kTrackRightMember: action = with_value(&Screen::ShowTrackPage, kPageRight); break;
            case kTimeTrialMember: action = plain(&Screen::ChooseTimeTrial); break;
            case kTwoPlayerMember: action = plain(&Screen::ChooseTwoPlayers); break;
            case kVersusMember: action = plain(&Screen::ChooseVersus); break;
            case kFirstLeftMember: action = with_value(&Screen::StepFirstCar, RacerChoice::kPrevious); break;
            case kFirstRightMember: action = with_value(&Screen::StepFirstCar, RacerChoice::kNext); break;
            // The second column starts out stepping the opponent's portraits; CommitPending
            // rewires it to StepSecondCar for two players and back to StepPortrait for versus.
            case kSecondLeftMember: action = with_value(&Screen::StepPortrait, RacerChoice::kPrevious); break;
            case kSecondRightMember: action = with_value(&Screen::StepPortrait, RacerChoice::kNext); break;
            case kLapMinusMember: action = with_value(&Screen::StepLaps, kLapsDown); break;
            case kLapPlusMember: action = with_value(&Screen::StepLaps, kLapsUp); break;
            // The members without a case of their own share Ok; what they confirm depends on
            // pending_, not on which of them was clicked.
            default: action = plain(&Screen::Ok); break;
        }
        const ButtonNames& names = kButtons[static_cast<size_t>(index)];
        const Button::Name highlight = names.highlight != nullptr ? Button::Name(names.highlight) : std::nullopt;
        const Button::Name click = names.click != nullptr ? Button::Name(names.click) : std::nullopt;
        members_[static_cast<size_t>(index)] =
            new Button(names.hotspot, highlight, click, spec, std::move(action), nullptr, std::nullopt);
    }
    // The base screen's own Return and Help buttons take their places before the loop that adds
    // the members, so group-wide calls such as DisableAll reach them as well.
    members_[kReturnMember] = &ReturnButton();
    members_[kHelpMember] = &HelpButton();
    for (Button* member : members_) group_->AddMember(member);
    for (size_t i = 0; i < arrow_click_ends_.size(); ++i) {
        arrow_click_ends_[i] = std::make_unique<ClickEnd>(*this);
        members_[kTrackLeftMember + i]->SetClickMediaListener(arrow_click_ends_[i].get());
    }

    RacerChoiceActors actors;
    actors.car_windows = car_windows_;
    actors.stats = stats_;
    actors.portraits = &portraits_;
    // Highlight reads a button's rollover, so the buttons must exist by now. Entry i belongs to
    // member kFirstLeftMember + i, so the car arrows must stay consecutive in the member order.
    for (size_t i = 0; i < actors.arrow_highlights.size(); ++i) {
        actors.arrow_highlights[i] = Highlight(static_cast<int16_t>(kFirstLeftMember + i));
    }
    actors.arrow_flash = arrow_flash_;
    racers_ = std::make_unique<RacerChoice>(*this, actors);

    lap_count_ = kFirstLaps;
    document.lap_count = lap_count_;
    // Needs what was built above: it hands Return and Help to group_, shows the mode sign and
    // writes the player's name on the first arch.
    OnEnter();
    FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
}

RaceSetupScreen::~RaceSetupScreen() {
    ok_sprite_->Hide();
    FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    // The buttons live in the holder while the ClickEnd listeners die with this object, so the
    // links are cut before the listeners go.
    for (Button* member : members_) member->SetClickMediaListener(nullptr);
    // The screen base's buttons outlive the group in the holder.
    ReturnButton().SetOwner(this);
    HelpButton().SetOwner(this);
}

// Makes Return and Help members of this screen's group: owner, click sound and callback are
// replaced here, and the destructor gives the ownership back to the screen.
bool RaceSetupScreen::OnEnter() {
    RootDocument& document = Root();
    document.race_setup_visited = true;
    SetBack(BackAction::kToHub);
    hint_ = welcome_;
    ReturnButton().SetOwner(group_);
    ReturnButton().SetClickMedia(kReturnClickName, kSoundKind);
    ReturnButton().SetClickCallback(std::make_unique<MemberCallbackOf<Screen>>(this, &Screen::PlayReturn));
    ReturnButton().EnableMouse();
    HelpButton().SetOwner(group_);
    HelpButton().SetClickMedia(kHelpClickName, kSoundKind);
    HelpButton().SetClickCallback(std::make_unique<MemberCallbackOf<Screen>>(this, &Screen::Help));
    HelpButton().EnableMouse();
    // Shown rewound and not playing; CommitPending plays this same sequence once a mode is
    // confirmed.
    ShowSign(mode_sign_, kSignUp, false);
    left_overlay_->Show();
    for (TextProxy* text : {arches_[0], first_sign_}) text->SetText(document.current_player_name);
    document.player_files.ScanCars();
    return ScreenBase::OnEnter();
}

void RaceSetupScreen::OnDisplayed() {
    DisableKeyboardCover();
    NarrateOnce(welcome_played_, welcome_);
    Enable({kTimeTrialMember, kTwoPlayerMember, kVersusMember}, true);
    ambient_->Play();
}

// Return does whatever the back action currently says. The phases and the steps between them
// change it as they go, so a new phase must set its own, or Return would run the step of the phase
// before.
void RaceSetupScreen::GoBack() {
    switch (back_action_) {
        case BackAction::kToHub: BackToHub(); break;
        case BackAction::kBackFromNameEntry: BackFromNameEntry(); break;
        case BackAction::kBackFromVersus: BackFromVersus(); break;
        case BackAction::kBackToModePhase: BackToModePhase(); break;
        case BackAction::kBackFromTrackPhase: BackFromTrackPhase(); break;
        case BackAction::kBackFromRacersPhase: BackFromRacersPhase(); break;
    }
}

// A click cuts the current clip short. Ok had disabled the confirming button, and a stopped hint
// no longer passes IsNarrationOf in OnClipEnded, so the button is given back here: kOkMember after
// name_missing_, kModeOkMember after no_track_chosen_. The click itself still goes on to the base
// screen.
bool RaceSetupScreen::FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    SoundProxy* clip = SoundClip();
    if (event == TitleEvent::kMouseDown && clip != nullptr && clip->IsPlaying()) {
        if (clip == name_missing_) Member(kOkMember).EnableMouse();
        if (clip == no_track_chosen_) Member(kModeOkMember).EnableMouse();
        arrow_flash_->Stop();
        HideCarArrowHighlights();
        StopNarration();
    }
    return ScreenBase::FilterInput(event, source, argument);
}

bool RaceSetupScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    using enum TitleEvent;
    switch (event) {
        case kMouseDown:
            if (IsNarrating()) {
                StopClip();
                return true;
            }
            break;
        // A clip that cannot play moves the screen on as its end would; the
        // screen would otherwise wait for it under its covers for ever.
        case kMediaEnded:
        case kMediaFailed:
            if (OnClipEnded(source)) return true;
            break;
        case kTimerTick:
            if (source == &render_timer_->Record()) {
                PictureStep();
                return true;
            }
            // These ticks need no action and are consumed, so that they do not reach the base
            // screen.
            if (source == &bound_timers_[0]->Record() || source == &bound_timers_[1]->Record()) return true;
            if (cursor_timer_->IsSource(source)) {
                OnCaretTick(argument.Value());
                return true;
            }
            break;
        case kKeyDown:
        case kKeyRepeat:
            // Enter counts only while the name field shows; at other times it goes to the base
            // screen like the other keys.
            if (argument.Value() == kEnterKey && name_field_->IsVisible()) {
                OnEnterKey();
                return true;
            }
            break;
        default: break;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

// Turns the end or failure of a clip into the screen's next step. It returns whether the source
// was one it knows; false lets the base screen handle the event.
bool RaceSetupScreen::OnClipEnded(const NameRecord* source) {
    // The cycle timers' own ends.
    for (CycleTimer* timer : {bound_timers_[0], bound_timers_[1], arrow_flash_, render_timer_}) {
        if (source == &timer->Record()) return true;
    }
    if (render_start_->IsSource(source)) {
        // The start sound's end darkens the palette and starts the short delay whose tick runs
        // PictureStep; nothing is rendered yet.
        FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
        render_timer_->Play();
        return true;
    }
    if (render_end_->IsSource(source)) {
        LeaveWithTransition(kRaceScreenName, RootDocument::kArch);
        return true;
    }
    if (ok_sprite_->IsSource(source)) {
        // The choice takes effect here, once the sprite has played out. A sprite that fails to
        // play commits as well, since HandleEvent sends kMediaFailed the same way. Rewinding
        // readies it for the next OK.
        EnableScreenCover();
        CommitPending();
        ok_sprite_->Rewind();
        return true;
    }
    if (IsNarrationOf(source)) {
        // SoundClip has to be read before EndNarration, which sets it to null; afterwards neither
        // button could be told from the clip.
        if (SoundClip() == no_track_chosen_) Member(kModeOkMember).EnableMouse();
        if (SoundClip() == name_missing_) Member(kOkMember).EnableMouse();
        DisableScreenCover();
        EndNarration();
        return true;
    }
    if (track_sign_->IsSource(source)) {
        OnSignEnded(false);
        return true;
    }
    if (mode_sign_->IsSource(source)) {
        OnSignEnded(true);
        return true;
    }
    return false;
}

// The sign that ended and the sequence it was last given decide where to go. Forward, the mode
// sign's up leads to the track sign's down and then EnterTrackPhase, and the track sign's up to
// EnterRacersPhase. Back from the track phase, the track sign's up reaches EnterRacersPhase with
// going_back_ set; that plays the mode sign's down, whose end calls EnterModePhase.
void RaceSetupScreen::OnSignEnded(bool mode_sign) {
    if (!mode_sign) {
        if (track_sign_sequence_ == kSignDown) {
            EnterTrackPhase();
        } else {
            EnterRacersPhase();
        }
        return;
    }
    if (mode_sign_sequence_ == kSignDown) {
        EnterModePhase();
        return;
    }
    Member(kOkMember).DisableMouse();
    HideSign(mode_sign_, kSignDown);
    sign_down_->Play();
    ShowSign(track_sign_, kSignDown, true);
}

// ---- Helpers ----

void RaceSetupScreen::Enable(std::initializer_list<int16_t> members, bool on) {
    for (const int16_t index : members) {
        if (on) {
            Member(index).EnableMouse();
        } else {
            Member(index).DisableMouse();
        }
    }
}

// Records the sequence for the sign, because OnSignEnded reads it back to tell up from down; a
// segment selected without updating the record could send the screen to the wrong phase.
void RaceSetupScreen::ShowSign(SpriteProxy* sign, uint16_t sequence, bool play) {
    (sign == mode_sign_ ? mode_sign_sequence_ : track_sign_sequence_) = sequence;
    sign->SelectSegment(sequence);
    sign->Rewind();
    sign->Show();
    if (play) sign->Play();
}

// Leaves the sign hidden at the start of the sequence, with the record kept in step as in
// ShowSign.
void RaceSetupScreen::HideSign(SpriteProxy* sign, uint16_t sequence) {
    (sign == mode_sign_ ? mode_sign_sequence_ : track_sign_sequence_) = sequence;
    sign->SelectSegment(sequence);
    sign->Rewind();
    sign->Hide();
}

ActorProxy* RaceSetupScreen::Highlight(int16_t member) const { return Member(member).Rollover().visual; }

// A button made without a highlight name may have no rollover visual, so the null case is passed
// over.
void RaceSetupScreen::ShowHighlight(int16_t member, bool shown) const {
    ActorProxy* highlight = Highlight(member);
    if (highlight == nullptr) return;
    if (shown) {
        highlight->Show();
    } else {
        highlight->Hide();
    }
}

// The second column is left alone in a time trial, where EnterRacersPhase does not enable it.
void RaceSetupScreen::HideCarArrowHighlights() {
    ShowHighlight(kFirstLeftMember, false);
    ShowHighlight(kFirstRightMember, false);
    if (Root().race_mode != kTimeTrial) {
        ShowHighlight(kSecondLeftMember, false);
        ShowHighlight(kSecondRightMember, false);
    }
}

void RaceSetupScreen::HideTrackHighlights() {
    for (ImageProxy* highlight : track_highlights_) highlight->Hide();
}

void RaceSetupScreen::ShowOkay() {
    ok_sprite_->Show();
    ok_sign_->Show();
}

void RaceSetupScreen::HideOkay() {
    ok_sprite_->Hide();
    ok_sign_->Hide();
}

// The caller's flag is set before PlayNarration, which may drop the clip in favour of a hint
// already under way; such an introduction counts as played and is not tried again.
void RaceSetupScreen::NarrateOnce(bool& played, SoundProxy* clip) {
    if (played) return;
    played = true;
    PlayNarration(clip);
}

// Drops control characters and cuts the name at kLongestName bytes: "An", a tab and "na" become
// "Anna" if the limit allows four. The cast matters where char is signed, because bytes from 128
// up would turn negative and be dropped with the control characters.
std::string RaceSetupScreen::DocumentName(const std::string& typed) {
    std::string name;
    for (const char c : typed) {
        if (static_cast<unsigned char>(c) >= 32 && name.size() < kLongestName) name.push_back(c);
    }
    return name;
}

void RaceSetupScreen::CloseNameField() {
    cursor_timer_->Stop();
    name_field_->Hide();
    name_field_->DisableMouse();
    first_sign_->Hide();
}

// ---- The mode ----

void RaceSetupScreen::ChooseTimeTrial() {
    pending_ = kChoiceTimeTrial;
    ok_sprite_->Rewind();
    ShowOkay();
    Enable({kOkMember, kTwoPlayerMember, kVersusMember}, true);
    Enable({kTimeTrialMember}, false);
    ShowHighlight(kTimeTrialMember, true);
    ShowHighlight(kTwoPlayerMember, false);
    ShowHighlight(kVersusMember, false);
    one_racer_box_->Show();
    two_racer_box_->Hide();
    arches_[1]->Hide();
}

void RaceSetupScreen::ChooseVersus() {
    pending_ = kChoiceVersus;
    ok_sprite_->Rewind();
    ShowOkay();
    Enable({kOkMember, kTimeTrialMember, kTwoPlayerMember}, true);
    Enable({kVersusMember}, false);
    ShowHighlight(kTimeTrialMember, false);
    ShowHighlight(kTwoPlayerMember, false);
    ShowHighlight(kVersusMember, true);
    one_racer_box_->Hide();
    two_racer_box_->Show();
}

// Unlike the other two modes, this one writes race_mode at once and disables all three mode
// buttons, because a name has to be typed next. The player goes on with OK or Enter, or back with
// Return, which runs BackFromNameEntry and enables the modes again.
void RaceSetupScreen::ChooseTwoPlayers() {
    pending_ = kChoiceSecondName;
    ok_sprite_->Rewind();
    ShowOkay();
    SetBack(BackAction::kBackFromNameEntry);
    hint_ = mode_intro_;
    Enable({kTimeTrialMember, kTwoPlayerMember, kVersusMember}, false);
    Root().race_mode = kTwoPlayers;
    name_prompt_picture_->Show();
    cursor_timer_->Play();
    name_field_->SetText("");
    name_field_->SetSetting603(kCentred);
    name_field_->Show();
    name_field_->EnableMouse();
    name_field_->SetCaretOnClick(0);
    first_sign_->Show();
    Member(kOkMember).EnableMouse();
    ShowHighlight(kTwoPlayerMember, true);
    ShowHighlight(kTimeTrialMember, false);
    ShowHighlight(kVersusMember, false);
    PlayNarration(name_prompt_);
    one_racer_box_->Hide();
    two_racer_box_->Show();
}

// Starts the confirmation but commits nothing. The disabled buttons and the cover keep a second
// click out until the sprite ends and OnClipEnded calls CommitPending. A double click on a track
// and Enter in the name field come this way too.
void RaceSetupScreen::Ok() {
    Enable({kOkMember, kModeOkMember, kThumbMember}, false);
    EnableScreenCover();
    ok_sprite_->Play();
    ok_click_->Play();
}

// Acts on pending_ once the OK sprite is over. The mode choices lead on by playing the mode sign
// up, whose end brings the track sign. A branch that finds nothing to commit speaks a hint and
// returns with pending_ unchanged, so the next OK tries again.
void RaceSetupScreen::CommitPending() {
    RootDocument& document = Root();
    // Replaces the callbacks of both second-column arrows, since the player may have gone back and
    // changed between versus and two players, and the wiring of the earlier choice would remain. A
    // time trial does not need it, because its second column is not enabled.
    const auto rewire_second_column = [this](void (Screen::*step)(int16_t)) {
        for (const int16_t member : {kSecondLeftMember, kSecondRightMember}) {
            auto callback = std::make_unique<MemberCallbackOf<Screen>>(this);
            callback->SetWithValue(step, member == kSecondLeftMember ? RacerChoice::kPrevious : RacerChoice::kNext);
            Member(member).SetClickCallback(std::move(callback));
        }
    };
    switch (pending_) {
        case kChoiceTimeTrial:
            arches_[0]->MoveTo(kOneRacerArchPlace.x, kOneRacerArchPlace.y);
            arches_[0]->Show();
            SetBack(BackAction::kBackToModePhase);
            hint_ = track_hint_;
            Enable({kTimeTrialMember, kTwoPlayerMember, kVersusMember}, false);
            document.race_mode = kTimeTrial;
            sign_up_->Play();
            EnableScreenCover();
            HideOkay();
            ShowSign(mode_sign_, kSignUp, true);
            Member(kOkMember).DisableMouse();
            break;
        case kChoiceVersus:
            SetBack(BackAction::kBackFromVersus);
            hint_ = mode_intro_;
            Enable({kTimeTrialMember, kTwoPlayerMember, kVersusMember}, false);
            document.race_mode = kVersus;
            EnableScreenCover();
            arches_[0]->MoveTo(kTwoRacerArchPlace.x, kTwoRacerArchPlace.y);
            arches_[0]->Show();
            arches_[1]->Hide();
            CloseNameField();
            rewire_second_column(&Screen::StepPortrait);
            track_sign_->Hide();
            sign_up_->Play();
            ShowSign(mode_sign_, kSignUp, true);
            HideOkay();
            Member(kOkMember).DisableMouse();
            break;
        case kChoiceSecondName: {
            const std::string typed = name_field_->GetText();
            // An empty field keeps the name prompt open. Ok disabled kOkMember, and it comes back
            // when this hint ends or is clicked away.
            if (typed.empty()) {
                PlayNarration(name_missing_);
                return;
            }
            hint_ = track_hint_;
            CloseNameField();
            document.race_player_names[kSecondRacer] = DocumentName(typed);
            // The arch shows the stored name, as filtered by DocumentName, not the raw text typed.
            arches_[1]->SetText(document.race_player_names[kSecondRacer]);
            arches_[1]->Show();
            arches_[0]->MoveTo(kTwoRacerArchPlace.x, kTwoRacerArchPlace.y);
            arches_[0]->Show();
            rewire_second_column(&Screen::StepSecondCar);
            track_sign_->Hide();
            sign_up_->Play();
            ShowSign(mode_sign_, kSignUp, true);
            HideOkay();
            Member(kOkMember).DisableMouse();
            name_prompt_picture_->Hide();
            for (const int16_t member : {kTimeTrialMember, kTwoPlayerMember, kVersusMember}) {
                ShowHighlight(member, false);
            }
            break;
        }
        case kChoiceTrack: CommitTrack(); break;
        case kChoiceRacers: StartRace(); break;
    }
}

// ---- The track ----

void RaceSetupScreen::EnterTrackPhase() {
    RootDocument& document = Root();
    DisableScreenCover();
    going_back_ = false;
    NarrateOnce(track_intro_played_, track_intro_);
    lap_text_->Show();
    for (TextProxy* name : track_names_) name->Show();
    Enable({kTrack1Member, kTrack2Member, kTrackLeftMember, kTrackRightMember, kLapMinusMember, kLapPlusMember}, true);
    pending_ = kChoiceTrack;
    // The scan comes before the page is built, since ShowTrackPage takes the count, the remembered
    // index and the file paths from player_files.
    document.player_files.ScanTracks();
    ShowTrackPage(kFirstShownPage);
    SceneLayer::RedrawAll();
    if (document.race_mode == kTimeTrial) {
        two_arrows_->Show();
        arches_[0]->MoveTo(kOneRacerArchPlace.x, kOneRacerArchPlace.y);
    } else {
        arches_[0]->MoveTo(kTwoRacerArchPlace.x, kTwoRacerArchPlace.y);
        four_arrows_->Show();
    }
    arches_[0]->Show();
    SetBack(BackAction::kBackFromTrackPhase);
}

// Showing a page drops the selection: the track index goes to -1 and the click time to 0, so a
// click before the turn and one after it do not make a double click.
void RaceSetupScreen::ShowTrackPage(int16_t command) {
    RootDocument& document = Root();
    const PlayerFiles& files = document.player_files;
    document.current_track_index = -1;
    HideTrackHighlights();
    last_click_ms_ = 0;
    const int count = files.TrackCount();
    const int start = TrackPageStart(command, kLastPage, page_start_, count, files.TrackIndex());
    // With no track every page starts at 0.
    page_start_ = static_cast<int16_t>(count > 0 ? std::max(start, 0) : 0);

    // Both windows are cleared first, so that one without a track does not keep the picture of the
    // page before.
    for (CanvasProxy* window : windows_) window->Fill(kWindowClearColour);
    for (TextProxy* name : track_names_) name->Show();
    for (int window = 0; window < 2; ++window) {
        const int index = page_start_ + window;
        TextProxy& name = *track_names_[static_cast<size_t>(window)];
        Button& button = Member(static_cast<int16_t>(kTrack1Member + window));
        // With 5 tracks and page_start_ 4, window 0 shows index 4; window 1 would need index 5, so
        // its name is hidden, its button disabled and no_track_ shown. That picture follows the
        // second window alone, so with no tracks at all it still shows once.
        if (count > index) {
            windows_[static_cast<size_t>(window)]->LoadPicture(files.TrackFilePath(index, ".map"));
            // A name that does not read shows empty, never the name before it.
            const std::optional<TrackFileRecord> track =
                ReadTrackFile(files.TrackFilePath(index, ".dat"), TrackReadDepth::kName);
            name.SetText(track ? track->name : std::string());
            button.EnableMouse();
            if (window == 1) no_track_->Hide();
        } else {
            name.Hide();
            button.DisableMouse();
            if (window == 1) no_track_->Show();
        }
    }
    for (size_t window = 0; window < windows_.size(); ++window) {
        windows_[window]->MoveTo(kWindowPlaces[window].x, kWindowPlaces[window].y);
        windows_[window]->Show();
    }
}

// The first click selects a window; a second one on the same window in time confirms it through Ok
// and keeps the index the first click set. The range check also protects the 1 - window index used
// for the other highlight.
void RaceSetupScreen::ChooseTrackWindow(int16_t window) {
    if (window < 0 || window > 1) return;
    RootDocument& document = Root();
    ShowOkay();
    Member(kModeOkMember).EnableMouse();
    // Kept unsigned so that the difference below holds when the count wraps: from 4294967000 to
    // 500 it gives 796 milliseconds.
    const uint32_t now = static_cast<uint32_t>(document.ClockMilliseconds());
    // A remembered time of 0 is no click at all.
    if (window == last_window_ && last_click_ms_ != 0 && now - last_click_ms_ < kDoubleClickMilliseconds) {
        Ok();
    } else {
        document.current_track_index = static_cast<int16_t>(page_start_ + window);
        track_highlights_[static_cast<size_t>(window)]->Show();
        track_highlights_[static_cast<size_t>(1 - window)]->Hide();
    }
    last_click_ms_ = now;
    last_window_ = window;
}

// A command other than kLapsDown counts as a step up. At kFewestLaps going down, or kMostLaps
// going up, the buzz plays and the count, its text and the document stay as they are.
void RaceSetupScreen::StepLaps(int16_t command) {
    const bool down = command == kLapsDown;
    if ((down && lap_count_ <= kFewestLaps) || (!down && lap_count_ >= kMostLaps)) {
        lap_buzz_->Play();
        return;
    }
    lap_click_->Play();
    lap_count_ = static_cast<int16_t>(std::clamp(lap_count_ + (down ? -1 : 1), int{kFewestLaps}, int{kMostLaps}));
    // Eight bytes hold any int16_t: the longest, -32768, takes six characters and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%d", lap_count_);
    lap_text_->SetText(text);
    Root().lap_count = lap_count_;
}

void RaceSetupScreen::CommitTrack() {
    RootDocument& document = Root();
    // Turning the page after a selection leaves OK on show with the index at -1, so the choice is
    // checked here. pending_ stays kChoiceTrack, and kModeOkMember comes back with the end of the
    // hint.
    if (document.current_track_index < 0) {
        PlayNarration(no_track_chosen_);
        return;
    }
    HideOkay();
    // Remembered in player_files as well, where ShowTrackPage with kFirstShownPage finds it if the
    // player comes back to the track phase.
    document.player_files.SetTrackIndex(document.current_track_index);
    SetBack(BackAction::kBackFromRacersPhase);
    hint_ = racers_hint_;
    document.editor_mode = kEditorModeAfterSetup;
    HideTrackHighlights();
    lap_text_->Hide();
    for (TextProxy* name : track_names_) name->Hide();
    Enable({kTrack1Member, kTrack2Member, kTrackLeftMember, kTrackRightMember, kLapMinusMember, kLapPlusMember,
            kModeOkMember},
           false);
    for (CanvasProxy* window : windows_) window->Hide();
    document.player_files.ScanTracks();
    sign_up_->Play();
    // The end of this sequence calls EnterRacersPhase, which goes on to the cars because
    // EnterTrackPhase cleared going_back_.
    ShowSign(track_sign_, kSignUp, true);
    no_track_->Hide();
}

// ---- The mode phase and the racers ----

void RaceSetupScreen::EnterModePhase() {
    DisableScreenCover();
    going_back_ = false;
    NarrateOnce(mode_intro_played_, mode_intro_);
    Enable({kTimeTrialMember, kTwoPlayerMember, kVersusMember}, true);
    SetBack(BackAction::kToHub);
    ShowSign(mode_sign_, kSignUp, false);
}

// Serves two routes, since the track sign's up sequence ends here both forward and back. With
// going_back_ set it only swaps the signs, playing the mode sign down, whose end calls
// EnterModePhase; the cars are not touched.
void RaceSetupScreen::EnterRacersPhase() {
    RootDocument& document = Root();
    if (going_back_) {
        EnableScreenCover();
        HideSign(track_sign_, kSignDown);
        sign_down_->Play();
        ShowSign(mode_sign_, kSignDown, true);
        going_back_ = false;
        return;
    }
    // Marks left from an earlier pass through this phase are cleared before the cars are set up,
    // so that they do not make StartRace render pictures again.
    racers_->ClearRenderPending(kFirstRacer);
    racers_->ClearRenderPending(kSecondRacer);
    EnableScreenCover();
    racers_->StepPlayerCar(RacerChoice::kInitial, kFirstRacer);
    if (document.race_mode == kTwoPlayers) {
        EnableScreenCover();
        racers_->StepPlayerCar(RacerChoice::kInitial, kSecondRacer);
    } else if (document.race_mode == kVersus) {
        racers_->StepOpponent(RacerChoice::kInitial);
    }
    if (document.race_mode != kTimeTrial) Enable({kSecondLeftMember, kSecondRightMember}, true);
    DisableScreenCover();
    // Versus has a flag of its own but shares the clip, so the racers introduction can be heard
    // once for versus and once for the other modes.
    if (document.race_mode == kVersus) {
        NarrateOnce(versus_intro_played_, racers_intro_);
        racers_->ShowCursorPortrait();
    } else {
        NarrateOnce(racers_intro_played_, racers_intro_);
    }
    track_sign_->Hide();
    pending_ = kChoiceRacers;
    arrow_flash_->Play();
    Enable({kFirstLeftMember, kFirstRightMember}, true);
    ShowOkay();
    Member(kThumbMember).EnableMouse();
}

// The arrow callbacks pass only a direction; these methods add which racer it is for, or turn to
// the opponent's portrait.
void RaceSetupScreen::StepFirstCar(int16_t direction) { racers_->StepPlayerCar(direction, kFirstRacer); }
void RaceSetupScreen::StepSecondCar(int16_t direction) { racers_->StepPlayerCar(direction, kSecondRacer); }
void RaceSetupScreen::StepPortrait(int16_t direction) { racers_->StepOpponentPortrait(direction); }

// Refreshes the cars the mode uses, then checks their pictures, and reads the pending marks only
// afterwards. With none set the screen leaves at once; otherwise the start sound, the delay timer,
// PictureStep and the end sound follow in turn before it leaves.
void RaceSetupScreen::StartRace() {
    RootDocument& document = Root();
    HideOkay();
    switch (document.race_mode) {
        case kTwoPlayers:
            racers_->RefreshRacerCar(kFirstRacer);
            racers_->RefreshRacerCar(kSecondRacer);
            racers_->CheckCarPictures(kFirstRacer);
            racers_->CheckCarPictures(kSecondRacer);
            break;
        case kVersus:
            racers_->RefreshRacerCar(kFirstRacer);
            racers_->RefreshRacerCar(RacerChoice::kOpponentRacer);
            // The opponent's car is refreshed above but gets no picture check here.
            racers_->CheckCarPictures(kFirstRacer);
            break;
        default:
            racers_->RefreshRacerCar(kFirstRacer);
            racers_->CheckCarPictures(kFirstRacer);
            break;
    }
    const bool render = racers_->RenderPending(kFirstRacer) || racers_->RenderPending(kSecondRacer);
    if (render) render_start_->Play();
    document.editor_mode = kEditorModeAfterSetup;
    // The whole group goes off, Return and Help included, so the choice cannot be changed by a
    // button while the start sound and the rendering run.
    group_->DisableAll();
    if (!render) LeaveWithTransition(kRaceScreenName, RootDocument::kArch);
}

// Runs on the render delay's tick, with the palette dark since OnClipEnded faded it out. The black
// picture is shown and redrawn before the fade in, so that the setup screen does not come back
// into view while the pictures are made.
void RaceSetupScreen::PictureStep() {
    render_timer_->Stop();
    black_background_->Show();
    SceneLayer::RedrawAll();
    FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    pictures_.CreatePictureTools();
    for (const int racer : {kFirstRacer, kSecondRacer}) {
        // Either racer, both or just one may be pending; clearing the mark after the render keeps
        // the same request from being served twice.
        if (!racers_->RenderPending(racer)) continue;
        pictures_.RenderCarPictures(racers_->CarIndex(racer), racer);
        racers_->ClearRenderPending(racer);
    }
    // Started after the loop, because the end of this sound leaves for the race.
    render_end_->Play();
}

// ---- The name field ----

void RaceSetupScreen::OnCaretTick(int32_t elapsed_ms) {
    if (elapsed_ms < kCaretShownMs) {
        name_field_->SetFlag610(true);
    } else if (elapsed_ms < kCaretCycleMs) {
        name_field_->SetFlag610(false);
    } else {
        cursor_timer_->Play();
    }
}

// Makes the same empty-name check as CommitPending, but before the OK sprite runs. If the name
// prompt is still speaking, PlayNarration starts that again instead of the missing-name hint. With
// a name typed, the hint is stopped first, which takes its cover off before Ok puts the screen
// cover on.
void RaceSetupScreen::OnEnterKey() {
    if (name_field_->GetText().empty()) {
        PlayNarration(name_missing_);
        return;
    }
    StopNarration();
    Ok();
}

// ---- Help and the way back ----

void RaceSetupScreen::Help() {
    HelpSprite().Play();
    if (hint_ != nullptr) PlayNarration(hint_);
}

void RaceSetupScreen::PlayReturn() { ReturnSprite().Play(); }

void RaceSetupScreen::BackToHub() { SwitchScreen(kHubScreenName, TitleDocument::kFreezeRedraw); }

// No sign has to move, because the name prompt opens before CommitPending plays the mode sign. The
// cover is therefore taken off in this method and not by a sign's end. going_back_ stays set until
// EnterTrackPhase clears it, which comes before EnterRacersPhase reads it again.
void RaceSetupScreen::BackFromNameEntry() {
    EnableScreenCover();
    SetBack(BackAction::kToHub);
    going_back_ = true;
    hint_ = welcome_;
    Enable({kTimeTrialMember, kTwoPlayerMember, kVersusMember}, true);
    mode_sign_->Show();
    HideOkay();
    name_prompt_picture_->Hide();
    track_sign_->Hide();
    track_sign_->Rewind();
    arches_[0]->Hide();
    first_sign_->Hide();
    name_field_->Hide();
    name_field_->DisableMouse();
    name_field_->SetText("");
    cursor_timer_->Stop();
    ShowHighlight(kTwoPlayerMember, false);
    DisableScreenCover();
    Enable({kOkMember, kModeOkMember, kThumbMember}, false);
}

// Goes back through the signs: the track sign's up ends in EnterRacersPhase, which sees
// going_back_ and plays the mode sign down, and EnterModePhase then takes the cover off.
void RaceSetupScreen::BackFromVersus() {
    EnableScreenCover();
    SetBack(BackAction::kToHub);
    going_back_ = true;
    hint_ = welcome_;
    Enable({kTimeTrialMember, kTwoPlayerMember, kVersusMember}, true);
    HideOkay();
    Member(kOkMember).DisableMouse();
    arches_[0]->Hide();
    first_sign_->Hide();
    name_field_->Hide();
    name_field_->DisableMouse();
    name_field_->SetText("");
    cursor_timer_->Stop();
    sign_up_->Play();
    ShowSign(track_sign_, kSignUp, true);
}

void RaceSetupScreen::BackToModePhase() {
    EnableScreenCover();
    mode_sign_->Hide();
    mode_sign_->Rewind();
    going_back_ = true;
    SetBack(BackAction::kToHub);
    hint_ = welcome_;
    Enable({kTimeTrialMember, kTwoPlayerMember, kVersusMember}, true);
    mode_sign_->Show();
    lap_text_->Hide();
    for (TextProxy* name : track_names_) name->Hide();
    Enable({kTrack1Member, kTrack2Member, kTrackLeftMember, kTrackRightMember, kLapMinusMember, kLapPlusMember}, false);
    two_arrows_->Hide();
    arches_[0]->Hide();
    for (CanvasProxy* window : windows_) window->Hide();
    HideOkay();
    HideTrackHighlights();
    Enable({kOkMember, kModeOkMember, kThumbMember}, false);
}

// Clears the track phase away and returns to the mode by way of the signs. The back action picked
// here by race mode holds only while the signs move, as EnterModePhase then sets the hub.
void RaceSetupScreen::BackFromTrackPhase() {
    RootDocument& document = Root();
    EnableScreenCover();
    going_back_ = true;
    switch (document.race_mode) {
        case kVersus: SetBack(BackAction::kBackFromVersus); break;
        case kTwoPlayers: SetBack(BackAction::kBackFromNameEntry); break;
        default: SetBack(BackAction::kBackToModePhase); break;
    }
    hint_ = mode_intro_;
    lap_text_->Hide();
    for (TextProxy* name : track_names_) name->Hide();
    Enable({kTrack1Member, kTrack2Member, kTrackLeftMember, kTrackRightMember, kLapMinusMember, kLapPlusMember}, false);
    four_arrows_->Hide();
    for (CanvasProxy* window : windows_) window->Hide();
    HideOkay();
    HideTrackHighlights();
    no_track_->Hide();
    name_field_->SetFlag610(false);
    sign_up_->Play();
    ShowSign(track_sign_, kSignUp, true);
    Enable({kOkMember, kModeOkMember, kThumbMember}, false);
}

// Goes back a single phase: the track sign's down sequence ends in EnterTrackPhase, which builds
// the track page again, clears going_back_ and sets the back action anew.
void RaceSetupScreen::BackFromRacersPhase() {
    RootDocument& document = Root();
    EnableScreenCover();
    for (CanvasProxy* window : car_windows_) window->Hide();
    for (const auto& column : stats_) {
        for (TextProxy* stat : column) stat->Hide();
    }
    // Stopped before the highlights are hidden, so that no later flash step lights an arrow again.
    arrow_flash_->Stop();
    going_back_ = true;
    hint_ = track_hint_;
    Enable({kFirstLeftMember, kFirstRightMember}, false);
    ShowHighlight(kFirstLeftMember, false);
    ShowHighlight(kFirstRightMember, false);
    if (document.race_mode != kTimeTrial) {
        SetBack(BackAction::kBackFromTrackPhase);
        Enable({kSecondLeftMember, kSecondRightMember}, false);
        ShowHighlight(kSecondLeftMember, false);
        ShowHighlight(kSecondRightMember, false);
    }
    if (document.race_mode == kVersus) {
        // The portrait list may have no current entry, hence the test for null.
        if (ImageProxy* portrait = portraits_.Current()) portrait->Hide();
    }
    if (document.race_mode == kTimeTrial) SetBack(BackAction::kBackToModePhase);
    sign_down_->Play();
    ShowSign(track_sign_, kSignDown, true);
    HideOkay();
    Enable({kOkMember, kModeOkMember, kThumbMember}, false);
}

}  // namespace vardo
