/*
 * Runs the trophy room: builds its media and buttons, then switches one window between three
 * boards as the buttons call back. The constructor reads the awards, creates the proxies, wires
 * the button group and the idle movies, and ends by entering the screen and fading in. After that
 * events drive it: HandleEvent moves the door, gears, opening and speeches on as their clips end,
 * stop or fail, and FilterInput cuts clips short on a click. Each board's Show method hides the
 * other two first; window_, award_ and top_ten_half_ record what is on view.
 */
#include "title/screens/trophy/trophy_room_screen.h"

#include <memory>
#include <optional>
#include <string_view>

#include "engine/runtime/io/file_system.h"
#include "title/framework/base/member_callback.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/scene/recurrent_scheduler.h"
#include "title/framework/screens/root_document.h"
#include "title/records/awards.h"

namespace vardo {
namespace {

constexpr int16_t kSoundKind = static_cast<int16_t>(ProxyKind::kSound);
constexpr int16_t kSpriteKind = static_cast<int16_t>(ProxyKind::kSpriteMovie);
constexpr int16_t kMovieKind = static_cast<int16_t>(ProxyKind::kStreamMovie);

// Null is caught here because a string_view cannot be built from a null pointer; the arrows have
// no rollover and pass one.
Button::Name NameOrNone(const char* name) {
    return name != nullptr ? Button::Name(std::string_view(name)) : std::nullopt;
}

}  // namespace

TrophyRoomScreen::TrophyRoomScreen(RootDocument& document, ChanceGenerator& chance)
    : ScreenBase(document, kScreenName, kBackgroundName) {
    ContextHolder* holder = &ScreenHolder();
    // Comes before the rest because the placements copy their names from awards_, and the choice
    // of idle movies depends on its held flags.
    ReadAwards();
    window_frame_ = new ImageProxy(kWindowFrameName, this, holder);
    arrow_panel_ = new ImageProxy(kArrowPanelName, this, holder);
    top_ten_board_ = new ImageProxy(kTopTenBoardName, this, holder);
    for (size_t award = 0; award < kAwards.size(); ++award) {
        lit_trophies_[award] = new ImageProxy(kAwards[award].lit_trophy, this, holder);
    }
    for (size_t award = 0; award < kAwards.size(); ++award) {
        dark_trophies_[award] = new ImageProxy(kAwards[award].dark_trophy, this, holder);
    }
    headline_picture_ = new ImageProxy(kHeadlinePictureName, this, holder);
    headline_ = {nullptr, kHeadlinePlacement, awards_.headline_name};
    for (size_t award = 0; award < kAwards.size(); ++award) {
        award_pictures_[award] = new ImageProxy(kAwards[award].picture, this, holder);
        award_placements_[award] = {nullptr, kAwards[award].placement, awards_.holder_names[award]};
    }
    award_ = kLongestRaceTrophy;
    opening_ = new MovieProxy(kOpeningName, this, holder);
    door_open_ = new MovieProxy(kDoorOpenName, this, holder);
    door_close_ = new MovieProxy(kDoorCloseName, this, holder);
    gears_ = new SpriteProxy(kGearsName, this, holder);
    ambient_ = new SoundPair(kAmbientName, "", this, holder);
    for (size_t award = 0; award < kAwards.size(); ++award) {
        speeches_[award] = new SoundProxy(kAwards[award].speech, this, holder);
    }
    help_speech_ = new SoundProxy(kHelpSpeechName, this, holder);
    arrow_sound_ = new SoundProxy(kArrowSoundName, this, holder);
    wait_cover_ = new HotspotProxy(kWaitCoverName, this, holder);

    group_ = new ButtonGroup(std::nullopt, kSoundKind, wait_cover_, this, holder);
    const ButtonSpec spec{group_, holder, kSoundKind, kSpriteKind};
    const auto action = [this](void (TrophyRoomScreen::*member)()) {
        return std::make_unique<MemberCallbackOf<TrophyRoomScreen>>(this, member);
    };
    // The screen base's buttons join the group, silent.
    for (const Member member : {kReturnMember, kHelpMember}) {
        Button& button = member == kReturnMember ? ReturnButton() : HelpButton();
        button.SetOwner(group_);
        button.SetClickMedia(std::nullopt, kMovieKind);
        button.SetClickCallback(
            action(member == kReturnMember ? &TrophyRoomScreen::OnReturnClicked : &TrophyRoomScreen::OnHelpClicked));
        group_->AddMember(&button);
        members_[member] = &button;
    }
    // Indexed by Member. The first two entries are null because the return and help buttons got
    // their callbacks above, and the loop below starts at kTopTenMember. A new member needs its
    // entry at the matching index.
    constexpr void (TrophyRoomScreen::*kActions[kMemberCount])() = {
        nullptr,
        nullptr,
        &TrophyRoomScreen::ShowTopTen,
        &TrophyRoomScreen::ShowHeadlines,
        &TrophyRoomScreen::ShowAwards,
        &TrophyRoomScreen::PageLeft,
        &TrophyRoomScreen::PageRight,
    };
    for (int16_t index = kTopTenMember; index < kMemberCount; ++index) {
        const MemberNames& names = kMembers[static_cast<size_t>(index)];
        auto* button = new Button(names.hotspot, NameOrNone(names.rollover), std::nullopt, spec,
                                  action(kActions[index]), arrow_sound_, NameOrNone(names.pressed_image));
        // The window buttons' highlights play while the pointer is over
        // them; every member acts when pressed.
        if (index <= kAwardsMember) button->SetAnimateOnEnter(true);
        button->SetActOnPress(true);
        group_->AddMember(button);
        members_[static_cast<size_t>(index)] = button;
    }
    door_ = new ScreenLinkHotspot(kDoorName, this, holder, std::nullopt, kPressRoomScreenName);
    for (size_t award = 0; award < kAwards.size(); ++award) {
        trophy_hotspots_[award] = new HotspotProxy(kAwards[award].trophy_hotspot, this, holder);
    }
    for (int row = 0; row < kShownRows; ++row) {
        row_names_[static_cast<size_t>(row)] = new TextProxy(kRowNameTextNames[static_cast<size_t>(row)], this, holder);
        row_speeds_[static_cast<size_t>(row)] =
            new TextProxy(kRowSpeedTextNames[static_cast<size_t>(row)], this, holder);
    }
    const char* award_text_names[] = {kFont2TextName, kFont40TextName, kFont8TextName};
    for (size_t text = 0; text < award_texts_.size(); ++text) {
        award_texts_[text] = new TextProxy(award_text_names[text], this, holder);
    }
    // The text pointers were null until now, as the proxies did not exist. The headline,
    // longest-race and fastest-finish placements all find the same font2 proxy, so each must set
    // its words, place and alignment again when shown.
    headline_.text = TextNamed(headline_.place.text);
    for (ShownPlacement& placement : award_placements_) placement.text = TextNamed(placement.place.text);

    scheduler_ = new RecurrentScheduler(kRecurrentTimerName, this, holder, chance);
    scheduler_->SetLevel(kIdleLevel);
    for (size_t movie = 0; movie < kIdleMovieNames.size(); ++movie) {
        ActorProxy* companion = nullptr;
        if (movie == kFastestSpeedIdleMovie) {
            // A player who does not hold the record never gets this movie in the scheduler. For
            // the holder it is paired with the lit trophy, the one OnEnter shows in that case.
            if (!awards_.held[kFastestSpeedTrophy]) continue;
            companion = lit_trophies_[kFastestSpeedTrophy];
        }
        if (movie == kReturnIdleMovie) companion = &ReturnSprite();
        scheduler_->AddItem(kMovieKind, kIdleMovieNames[movie], true, companion, companion != nullptr, false);
    }
    // Called only once the proxies, members and texts exist, since OnEnter and the ShowTopTen it
    // calls use them without null checks. The fade in follows, when the first board is already set
    // up.
    OnEnter();
    FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
}

TrophyRoomScreen::~TrophyRoomScreen() {
    FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    // The screen base's buttons outlive the group in the holder.
    ReturnButton().SetOwner(this);
    HelpButton().SetOwner(this);
}

void TrophyRoomScreen::ReadAwards() {
    awards_ = ReadTrophyAwards(TitleFolderPath(kAwardsFileName).View(), Root().current_player_slot);
}

TextProxy* TrophyRoomScreen::TextNamed(const char* name) const {
    for (TextProxy* text : award_texts_) {
        if (text != nullptr && text->Name() == name) return text;
    }
    return nullptr;
}

bool TrophyRoomScreen::OnEnter() {
    door_open_->Show();
    for (const TrophyAward award : kShelfOrder) {
        if (awards_.held[award]) {
            lit_trophies_[award]->Show();
            trophy_hotspots_[award]->EnableMouse();
        } else {
            dark_trophies_[award]->Show();
        }
    }
    if (!Root().trophy_room_visited) opening_->Show();
    group_->EnableAll();
    door_->EnableMouse();
    // The arrows start off; ShowTopTen turns them on, as window_ is still kNoWindow when the
    // constructor gets here.
    EnableArrows(false);
    ShowTopTen();
    ScreenBase::OnEnter();
    return true;
}

void TrophyRoomScreen::OnDisplayed() {
    DisableKeyboardCover();
    RootDocument& document = Root();
    if (!document.trophy_room_visited) {
        EnableInterruptCover();
        opening_->Play();
        // The flag is in the root document, not in this screen, and OnEnter has already read it to
        // show the opening. Setting it at the start means an opening cut short counts as a visit
        // too. The return leaves the ambient sound and idle movies to OpeningOver.
        document.trophy_room_visited = true;
        return;
    }
    ambient_->Play();
    scheduler_->Restart();
}

// Reached when the opening ends, fails or is stopped, so the cover raised in OnDisplayed comes
// down in each case. Hiding the opening is left to HandleEvent at its end and to FilterInput on a
// click.
void TrophyRoomScreen::OpeningOver() {
    DisableInterruptCover();
    scheduler_->Restart();
    ambient_->Play();
}

bool TrophyRoomScreen::FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if (event == TitleEvent::kMouseDown) {
        if (opening_->IsPlaying()) {
            // The ambient sound starts from the opening's stop.
            opening_->Stop();
            opening_->Hide();
            DisableInterruptCover();
            scheduler_->Restart();
        } else if (help_speech_->IsPlaying()) {
            // The stop event is what lifts the cover raised by OnHelpClicked, in HandleEvent. An
            // award's speech is not cut here.
            help_speech_->Stop();
        }
    }
    return ScreenBase::FilterInput(event, source, argument);
}

bool TrophyRoomScreen::IsSpeech(const NameRecord* source) const {
    if (help_speech_->IsSource(source)) return true;
    for (const SoundProxy* speech : speeches_) {
        if (speech->IsSource(source)) return true;
    }
    return false;
}

int TrophyRoomScreen::LitTrophyAt(const NameRecord* source) const {
    for (size_t award = 0; award < trophy_hotspots_.size(); ++award) {
        // Only a lit trophy's hotspot takes the mouse.
        if (trophy_hotspots_[award]->IsSource(source)) return awards_.held[award] ? static_cast<int>(award) : -1;
    }
    return -1;
}

bool TrophyRoomScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    using enum TitleEvent;
    switch (event) {
        case kMediaFailed:
            // A clip that cannot start (the sound channel taken) is over as
            // at its end; the gears, played again, would only fail again.
            if (gears_->IsSource(source)) break;
            [[fallthrough]];
        case kMediaEnded:
            // Also reached by a speech that failed to start: the cover goes up before the clip is
            // set, so without this it would stay up.
            if (IsSpeech(source)) {
                DisableInterruptCover();
                return true;
            }
            if (opening_->IsSource(source)) {
                opening_->Hide();
                OpeningOver();
                return true;
            }
            // The door's cycle: door_open_ stands still as the door at rest, plays on mouse enter
            // and at its end gives way to the gears, which restart at each end. Leaving plays
            // door_close_, whose end brings door_open_ back.
            if (door_close_->IsSource(source)) {
                door_close_->Hide();
                door_open_->Show();
                return true;
            }
            if (door_open_->IsSource(source)) {
                door_open_->Hide();
                gears_->Show();
                gears_->Play();
                return true;
            }
            if (gears_->IsSource(source)) {
                gears_->Rewind();
                gears_->Play();
                return true;
            }
            break;
        // A stop is kept apart from an end. The door movie and the gears are stopped as the
        // pointer leaves, and handling that as an end would show the gears or start them again.
        case kMediaStopped:
            if (IsSpeech(source)) {
                DisableInterruptCover();
                return true;
            }
            if (opening_->IsSource(source)) {
                OpeningOver();
                return true;
            }
            break;
        case kMouseDown:
            if (const int award = LitTrophyAt(source); award >= 0) {
                EnableInterruptCover();
                SetSoundClip(speeches_[static_cast<size_t>(award)]);
                return true;
            }
            break;
        case kMouseEnter:
            if (door_->IsSource(source)) {
                door_open_->Play();
                return true;
            }
            break;
        case kMouseLeave:
            if (door_->IsSource(source)) {
                // The pointer may leave while the door still opens or once the gears turn, so both
                // are stopped and hidden.
                door_open_->Stop();
                door_open_->Hide();
                gears_->Stop();
                gears_->Hide();
                door_close_->Show();
                door_close_->Play();
                gears_->Rewind();
                return true;
            }
            break;
        default: break;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

void TrophyRoomScreen::OnReturnClicked() { ReturnSprite().Play(); }

void TrophyRoomScreen::OnHelpClicked() {
    HelpSprite().Play();
    EnableInterruptCover();
    SetSoundClip(help_speech_);
}

void TrophyRoomScreen::EnableArrows(bool on) {
    for (const Member arrow : {kLeftMember, kRightMember}) {
        if (on) {
            members_[arrow]->EnableMouse();
        } else {
            members_[arrow]->DisableMouse();
        }
    }
}

// The first row may be at most 5: the last row read is then 5 + 4 = 9, the end of the top ten.
void TrophyRoomScreen::SetTopTenTexts(int first_row) {
    for (int row = 0; row < kShownRows; ++row) {
        const TopTenRow& shown = awards_.top_ten[static_cast<size_t>(first_row + row)];
        row_names_[static_cast<size_t>(row)]->SetText(TrophyAwards::ShownName(shown.name));
        row_speeds_[static_cast<size_t>(row)]->SetText(TrophyAwards::ShownSpeed(shown.speed));
    }
}

void TrophyRoomScreen::ShowTopTenTexts(bool on) {
    // The list copies the two arrays, but they hold pointers, so the same ten text proxies are
    // shown or hidden.
    for (const auto& texts : {row_names_, row_speeds_}) {
        for (TextProxy* text : texts) {
            if (on) {
                text->Show();
            } else {
                text->Hide();
            }
        }
    }
}

void TrophyRoomScreen::ShowPlacement(const ShownPlacement& placement) {
    // Set before the null check, so that HideCurrentText later acts on this placement's text or on
    // none, not on one left from another board.
    current_text_ = placement.text;
    if (current_text_ == nullptr) return;
    current_text_->MoveTo(placement.place.x, placement.place.y);
    current_text_->SetText(TrophyAwards::ShownName(placement.name));
    current_text_->SetSetting603(placement.place.left_aligned ? kLeftAligned : kCentred);
    current_text_->Show();
}

void TrophyRoomScreen::HideCurrentText() {
    if (current_text_ != nullptr) current_text_->Hide();
}

void TrophyRoomScreen::ShowTopTen() {
    // Pressing the button again keeps the half on view; coming from another board starts again at
    // rows 0 to 4.
    if (window_ == kTopTenWindow) return;
    // The hiding comes first because HideAwards takes away the arrow panel and the arrows' mouse,
    // which this board turns on again below.
    HideHeadlines();
    HideAwards();
    top_ten_half_ = 0;
    window_ = kTopTenWindow;
    EnableArrows(true);
    top_ten_board_->Show();
    window_frame_->Show();
    arrow_panel_->Show();
    SetTopTenTexts(0);
    ShowTopTenTexts(true);
}

void TrophyRoomScreen::HideTopTen() {
    top_ten_board_->Hide();
    arrow_panel_->Hide();
    EnableArrows(false);
    ShowTopTenTexts(false);
}

void TrophyRoomScreen::ShowHeadlines() {
    if (window_ == kHeadlinesWindow) return;
    HideTopTen();
    // Has to come before ShowPlacement: it hides the current text, which would otherwise be the
    // headline just written.
    HideAwards();
    // The headline fills the window: no frame, and the arrows stay off.
    window_frame_->Hide();
    window_ = kHeadlinesWindow;
    headline_picture_->Show();
    ShowPlacement(headline_);
}

void TrophyRoomScreen::HideHeadlines() {
    headline_picture_->Hide();
    HideCurrentText();
}

void TrophyRoomScreen::ShowAwards() {
    if (window_ == kAwardsWindow) return;
    HideHeadlines();
    HideTopTen();
    // Must follow HideTopTen, which turns the arrows off and hides their panel.
    EnableArrows(true);
    window_frame_->Show();
    arrow_panel_->Show();
    window_ = kAwardsWindow;
    award_pictures_[award_]->Show();
    ShowPlacement(award_placements_[award_]);
}

void TrophyRoomScreen::HideAwards() {
    arrow_panel_->Hide();
    // Hiding all four works whichever award is on view, and also when none is, as on the first
    // entry.
    for (ImageProxy* picture : award_pictures_) picture->Hide();
    EnableArrows(false);
    HideCurrentText();
}

void TrophyRoomScreen::PageLeft() {
    if (window_ == kTopTenWindow) {
        FlipTopTenHalf();
        return;
    }
    // Only the awards board gets here by an arrow, since the headlines board keeps the arrows off.
    StepAward(-1);
}

void TrophyRoomScreen::PageRight() {
    if (window_ == kTopTenWindow) {
        FlipTopTenHalf();
        return;
    }
    StepAward(1);
}

void TrophyRoomScreen::StepAward(int step) {
    award_pictures_[award_]->Hide();
    // Adding the count keeps the remainder from going negative: left from award 0 gives (0 - 1 +
    // 4) % 4 = 3, and right from award 3 gives (3 + 1 + 4) % 4 = 0.
    award_ = static_cast<TrophyAward>((award_ + step + kTrophyAwardCount) % kTrophyAwardCount);
    award_pictures_[award_]->Show();
    // The old text is hidden before current_text_ changes, as the next award may use another
    // proxy: going from award 0 (font2) to award 1 (font40) would otherwise leave both names
    // showing.
    HideCurrentText();
    const ShownPlacement& placement = award_placements_[award_];
    current_text_ = placement.text;
    if (current_text_ == nullptr) return;
    current_text_->Show();
    current_text_->MoveTo(placement.place.x, placement.place.y);
    current_text_->SetSetting603(placement.place.left_aligned ? kLeftAligned : kCentred);
    current_text_->SetText(TrophyAwards::ShownName(placement.name));
}

void TrophyRoomScreen::FlipTopTenHalf() {
    top_ten_half_ = top_ten_half_ == 0 ? 1 : 0;
    // Half 1 starts at 1 * 5 = 5 and shows rows 5 to 9. The texts are already on view, so only
    // their words change.
    SetTopTenTexts(top_ten_half_ * kShownRows);
}

}  // namespace vardo
