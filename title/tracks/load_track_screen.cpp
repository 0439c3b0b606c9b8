/*
 * Lets the player start a new track by choosing a floor, or open the list of stored tracks, pick
 * one for the editor and copy tracks from and to the floppy. A click mostly just starts a movie,
 * sprite or sound; HandleEvent passes its end to OnClipEnded, which takes the next step. The
 * screen cover goes up before such a chain and each path must lift it or leave the screen.
 * chosen_floor_, pending_floor_ and the current_ pointers describe the floor, list_open_ and
 * page_start_ the list, and the document's current_track_index the selected track.
 */
#include "title/tracks/load_track_screen.h"

#include <algorithm>
#include <optional>
#include <string_view>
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
#include "title/tracks/files/track_file.h"
#include "title/tracks/track_pages.h"
#include "title/tracks/floppy_exchange.h"

namespace vardo {
namespace {

constexpr int16_t kSoundKind = static_cast<int16_t>(ProxyKind::kSound);
constexpr int16_t kImageKind = static_cast<int16_t>(ProxyKind::kImage);

constexpr double kBoundTimerMoments[] = {LoadTrackScreen::kBoundTimerSeconds};

// Evenly spaced moments, one for each step from 1 to kFlashSteps; OnFlashStep ends the flashing at
// the last.
std::vector<double> FlashMoments() {
    std::vector<double> moments;
    for (int step = 1; step <= LoadTrackScreen::kFlashSteps; ++step) {
        moments.push_back(LoadTrackScreen::kFlashStepSeconds * step);
    }
    return moments;
}

}  // namespace

// Tells the screen how a member's click media, or the group's narration,
// ended.
class LoadTrackScreen::ClickMediaEnd final : public MediaListener {
public:
    ClickMediaEnd(LoadTrackScreen& screen, int member) : screen_(screen), member_(member) {}
    void OnMediaStarted() override {}
    void OnMediaEnded(TitleEvent end) override {
        // A negative member stands for the group's narration; the constructor makes that listener
        // with -1.
        if (member_ < 0) {
            screen_.OnGroupNarrationEnded(end);
        } else {
            screen_.OnClickMediaEnded(member_, end);
        }
    }

private:
    LoadTrackScreen& screen_;
    int member_;
};

LoadTrackScreen::LoadTrackScreen(RootDocument& document) : NarratingScreen(document, kScreenName, kBackgroundName) {
    ContextHolder* holder = &ScreenHolder();
    document.ClearPlayerLists();
    // Read before OnEnter, called at the end of this constructor, sets the flag; read after it,
    // the introduction would never play.
    introduction_played_ = document.load_track_visited;

    for (int floor = 0; floor < kFloorCount; ++floor) {
        const FloorNames& names = kFloors[static_cast<size_t>(floor)];
        FloorMovies& movies = floors_[static_cast<size_t>(floor)];
        movies.choose = new MovieProxy(names.choose, this, holder);
        movies.put_back = new MovieProxy(names.put_back, this, holder);
        // A floor may have neither a dump movie nor a picture. Its pointers then stay null, and
        // code that walks the floors has to test them.
        if (names.dump != nullptr) movies.dump = new MovieProxy(names.dump, this, holder);
        if (names.dump_picture != nullptr) movies.dump_picture = new ImageProxy(names.dump_picture, this, holder);
    }
    no_track_ = new ImageProxy(kNoTrackName, this, holder);
    canvas_mask_ = new ImageProxy(kCanvasMaskName, this, holder);
    for (size_t i = 0; i < window_highlights_.size(); ++i) {
        window_highlights_[i] = new ImageProxy(kWindowHighlightNames[i], this, holder);
    }
    list_panel_ = new ImageProxy(kListPanelName, this, holder);
    ok_sprite_ = new SpriteProxy(kOkSpriteName, this, holder);
    ambient_ = new SoundPair(kAmbientFirstName, kAmbientSecondName, this, holder);
    introduction_ = new SoundProxy(kIntroductionName, this, holder);
    floppy_not_opened_ = new SoundProxy(kFloppyNotOpenedName, this, holder);
    load_failed_ = new SoundProxy(kLoadFailedName, this, holder);
    save_failed_ = new SoundProxy(kSaveFailedName, this, holder);
    no_track_chosen_ = new SoundProxy(kNoTrackChosenName, this, holder);
    // Two timers the screen's data declares and nothing starts.
    new CycleTimer(kBoundTimerMoments, this, holder);
    new CycleTimer(kBoundTimerMoments, this, holder);
    const std::vector<double> flash = FlashMoments();
    flash_timer_ = new CycleTimer(flash, this, holder, [this] { OnFlashStep(); });
    for (size_t i = 0; i < names_.size(); ++i) names_[i] = new TextProxy(kNameTextNames[i], this, holder);
    for (size_t i = 0; i < windows_.size(); ++i) windows_[i] = new CanvasProxy(kWindowNames[i], this, holder);

    group_ = new ButtonGroup(kGroupNarrationName, kSoundKind, document.InterruptCover(), this, holder);
    group_->SetFirstOption(true);
    group_->SetSecondOption(true);
    narration_end_ = std::make_unique<ClickMediaEnd>(*this, -1);
    group_->SetNarrationListener(narration_end_.get());
    const ButtonSpec spec{group_, holder, kSoundKind, kImageKind};
    // Makes a click callback that passes a fixed number, so that one method serves both windows,
    // both page arrows or all the floors.
    const auto with_value = [this](void (LoadTrackScreen::*member)(int16_t), int16_t value) {
        auto callback = std::make_unique<MemberCallbackOf<LoadTrackScreen>>(this);
        callback->SetWithValue(member, value);
        return callback;
    };
    const auto plain = [this](void (LoadTrackScreen::*member)()) {
        return std::make_unique<MemberCallbackOf<LoadTrackScreen>>(this, member);
    };
    for (int16_t index = 0; index < static_cast<int16_t>(kButtons.size()); ++index) {
        std::unique_ptr<MemberCallback> action;
        switch (index) {
            case kOkMember: action = plain(&LoadTrackScreen::Ok); break;
            case kWindow1Member:
            case kWindow2Member:
                // The method takes the window as 0 or 1, not as a member number.
                action = with_value(&LoadTrackScreen::ChooseWindow, static_cast<int16_t>(index - kWindow1Member));
                break;
            case kPageLeftMember: action = with_value(&LoadTrackScreen::ShowTrackPage, kPageLeft); break;
            case kPageRightMember: action = with_value(&LoadTrackScreen::ShowTrackPage, kPageRight); break;
            case kLoadDiskMember: action = plain(&LoadTrackScreen::LoadFromFloppy); break;
            default: action = plain(&LoadTrackScreen::SaveToFloppy); break;
        }
        const ButtonNames& names = kButtons[static_cast<size_t>(index)];
        members_[static_cast<size_t>(index)] =
            new Button(names.hotspot, std::nullopt, names.click, spec, std::move(action), nullptr, std::nullopt);
    }
    for (int16_t floor = 0; floor < kFloorCount; ++floor) {
        const FloorNames& names = kFloors[static_cast<size_t>(floor)];
        members_[static_cast<size_t>(kFirstFloorMember + floor)] =
            new Button(names.button, names.highlight, names.narration, spec,
                       with_value(&LoadTrackScreen::ChooseFloor, floor), nullptr, std::nullopt);
    }
    // The return and help buttons belong to the screen base. They join this group for the screen's
    // life, and the destructor gives them back.
    members_[kReturnMember] = &ReturnButton();
    members_[kHelpMember] = &HelpButton();
    ReturnButton().SetClickMedia(kReturnClickName, kSoundKind);
    ReturnButton().SetClickCallback(plain(&LoadTrackScreen::PlayReturn));
    HelpButton().SetClickMedia(kHelpClickName, kSoundKind);
    HelpButton().SetClickCallback(plain(&LoadTrackScreen::Help));
    for (int member = 0; member < kMemberCount; ++member) {
        Button& button = *members_[static_cast<size_t>(member)];
        if (member == kReturnMember || member == kHelpMember) button.SetOwner(group_);
        group_->AddMember(&button);
        // Members before the first floor get no listener, so the end of their click media does not
        // reach OnClickMediaEnded.
        if (member >= kFirstFloorMember) {
            click_ends_[static_cast<size_t>(member)] = std::make_unique<ClickMediaEnd>(*this, member);
            button.SetClickMediaListener(click_ends_[static_cast<size_t>(member)].get());
        }
    }

    // Floor 0 is chosen from the start, matching the movies OnEnter shows, so OK pressed at once
    // starts a new track with terrain 0.
    chosen_floor_ = 0;
    pending_floor_ = 0;
    current_dump_ = floors_[0].dump;
    current_put_back_ = floors_[0].put_back;
    current_floor_button_ = members_[kFirstFloorMember];
    OnEnter();
    FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
}

// Undoes in reverse what the constructor tied to this object: the listeners are members and end
// with the screen, so no button or group may keep a pointer to them.
LoadTrackScreen::~LoadTrackScreen() {
    FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    // The listeners go before the buttons, and the screen base's buttons
    // outlive the group in the holder.
    for (Button* member : members_) member->SetClickMediaListener(nullptr);
    group_->SetNarrationListener(nullptr);
    ReturnButton().SetOwner(this);
    HelpButton().SetOwner(this);
}

// Shows floor 0 as the chosen one, with its dump and put-back movies, and the other floors by
// their choose movies. This has to agree with the state set in the constructor.
bool LoadTrackScreen::OnEnter() {
    RootDocument& document = Root();
    document.load_track_visited = true;
    ReturnButton().EnableMouse();
    HelpButton().EnableMouse();
    floors_[0].dump->Show();
    floors_[0].put_back->Show();
    for (int floor = 1; floor < kFloorCount; ++floor) floors_[static_cast<size_t>(floor)].choose->Show();
    ok_sprite_->Show();
    canvas_mask_->Show();
    document.player_files.ScanTracks();
    return ScreenBase::OnEnter();
}

void LoadTrackScreen::OnDisplayed() {
    DisableKeyboardCover();
    for (int floor = 0; floor < kFloorCount; ++floor) {
        Button& button = Member(static_cast<int16_t>(kFirstFloorMember + floor));
        // The floor already chosen cannot be clicked again; PlaceFloor hands this on as the choice
        // moves.
        if (&button == current_floor_button_) {
            button.DisableMouse();
        } else {
            button.EnableMouse();
        }
    }
    Member(kOkMember).EnableMouse();
    if (!introduction_played_) {
        introduction_played_ = true;
        PlayNarration(introduction_);
    }
    ambient_->Play();
    flash_timer_->Play();
}

bool LoadTrackScreen::FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    // Fetched before EndNarration, after which there is no current clip to compare with the
    // introduction.
    SoundProxy* clip = SoundClip();
    if (event == TitleEvent::kMouseDown && clip != nullptr && clip->IsPlaying()) {
        // Stopped, and no clip is current.
        EndNarration();
        if (clip == introduction_) {
            StopFloorFlash();
            HideFlashedHighlights();
            Member(kOkMember).EnableMouse();
        }
        // The press that cuts a narration short does nothing else: it is not passed on to the
        // screen base.
        return true;
    }
    return ScreenBase::FilterInput(event, source, argument);
}

bool LoadTrackScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    using enum TitleEvent;
    if (event == kMouseDown && IsNarrating()) {
        StopClip();
        return true;
    }
    // A clip that cannot play moves the screen on as its end would; the
    // screen would otherwise wait for it under its covers for ever. A
    // stopped clip is no end: a hint stopped to start again goes on.
    if ((event == kMediaEnded || event == kMediaFailed) && OnClipEnded(source)) return true;
    // The return and help sprites' ends among the rest.
    return ScreenBase::HandleEvent(event, source, argument);
}

// The pointer to member picks which of a floor's movies to compare, so one search serves choose,
// put-back and dump. Returns -1 when the source is none of them.
int LoadTrackScreen::FloorWhose(MovieProxy* FloorMovies::*movie, const NameRecord* source) const {
    for (int floor = 0; floor < kFloorCount; ++floor) {
        const MovieProxy* proxy = floors_[static_cast<size_t>(floor)].*movie;
        if (proxy != nullptr && proxy->IsSource(source)) return floor;
    }
    return -1;
}

// Holds the order of the animations. Changing floors runs put-back of the old floor, then choose
// of the new one, whose end lifts the cover; OK runs its sprite, then OkResult, then perhaps a
// dump movie, whose end starts the new track. Returns false for a source that is not the screen's,
// which HandleEvent then gives to the base.
bool LoadTrackScreen::OnClipEnded(const NameRecord* source) {
    if (IsNarrationOf(source)) {
        EndNarration();
        return true;
    }
    if (const int floor = FloorWhose(&FloorMovies::choose, source); floor >= 0) {
        FloorMovies& movies = floors_[static_cast<size_t>(floor)];
        // The floor just chosen becomes the one to be put back at the next change.
        current_put_back_ = movies.put_back;
        current_put_back_->Show();
        movies.choose->Hide();
        DisableScreenCover();
        return true;
    }
    if (const int floor = FloorWhose(&FloorMovies::put_back, source); floor >= 0) {
        FloorMovies& movies = floors_[static_cast<size_t>(floor)];
        movies.put_back->Hide();
        movies.choose->Show();
        // pending_floor_ was set by ChooseFloor before the put-back movie started; the floor that
        // ended here is the old one.
        floors_[static_cast<size_t>(pending_floor_)].choose->Show();
        PlaceFloor(pending_floor_);
        return true;
    }
    if (const int floor = FloorWhose(&FloorMovies::dump, source); floor >= 0) {
        FloorMovies& movies = floors_[static_cast<size_t>(floor)];
        movies.dump->Hide();
        if (movies.dump_picture != nullptr) movies.dump_picture->Show();
        NewTrack();
        return true;
    }
    if (ok_sprite_->IsSource(source)) {
        // Rewound before the result, so the sprite is ready if OK is pressed again on this screen.
        ok_sprite_->Rewind();
        OkResult();
        return true;
    }
    return false;
}

// Other events, a failure among them, are ignored. A natural end also lifts the interrupt cover; a
// stop does not lift it here.
void LoadTrackScreen::OnClickMediaEnded(int member, TitleEvent end) {
    if (end != TitleEvent::kMediaEnded && end != TitleEvent::kMediaStopped) return;
    if (end == TitleEvent::kMediaEnded) DisableInterruptCover();
    if (member >= kFirstFloorMember && member < kFirstFloorMember + kFloorCount) {
        Highlight(member - kFirstFloorMember)->Hide();
        Member(static_cast<int16_t>(member)).SetNarrationDone(true);
    } else {
        ReturnButton().AnimateRollover(false);
        HelpButton().AnimateRollover(false);
    }
    RefreshGroup();
}

void LoadTrackScreen::OnGroupNarrationEnded(TitleEvent end) {
    // Only a narration that was stopped hands the screen back.
    if (end != TitleEvent::kMediaStopped) return;
    ReturnButton().AnimateRollover(false);
    HelpButton().AnimateRollover(false);
    RefreshGroup();
}

// Gives back the buttons fitting the screen's state. With the list open OK is left as it is, since
// it waits for ChooseWindow to select a track.
void LoadTrackScreen::RefreshGroup() {
    group_->ClearClickPlayingAll();
    if (list_open_) {
        EnableMembers(kWindow1Member, kSaveDiskMember, true);
    } else {
        Member(kOkMember).EnableMouse();
    }
}

// Switches a run of consecutive member numbers, both ends included, so the order of the member
// constants matters to the callers.
void LoadTrackScreen::EnableMembers(int16_t first, int16_t last, bool on) {
    for (int16_t index = first; index <= last; ++index) {
        if (on) {
            Member(index).EnableMouse();
        } else {
            Member(index).DisableMouse();
        }
    }
}

// The highlight is the button's rollover picture. It may be null, which the flashing code tests.
ActorProxy* LoadTrackScreen::Highlight(int floor) const {
    return members_[static_cast<size_t>(kFirstFloorMember + floor)]->Rollover().visual;
}

void LoadTrackScreen::HideFlashedHighlights() {
    // Starts at 1: floor 0 takes no part in the flashing.
    for (int floor = 1; floor < kFloorCount; ++floor) {
        if (ActorProxy* highlight = Highlight(floor)) highlight->Hide();
    }
}

void LoadTrackScreen::StopFloorFlash() { flash_timer_->Stop(); }

void LoadTrackScreen::OnFlashStep() {
    const int32_t step = flash_timer_->FireCount();
    // Tested before odd and even, so the flashing ends with the highlights hidden whatever the
    // number of steps. Before that step 1 shows them, step 2 hides them, step 3 shows them again.
    if (step >= kFlashSteps) {
        HideFlashedHighlights();
        flash_timer_->Stop();
        return;
    }
    if (step % 2 == 0) {
        HideFlashedHighlights();
        return;
    }
    for (int floor = 1; floor < kFloorCount; ++floor) {
        if (ActorProxy* highlight = Highlight(floor)) highlight->Show();
    }
}

void LoadTrackScreen::ChooseFloor(int16_t floor) {
    if (floor < 0 || floor >= kFloorCount) return;
    StopFloorFlash();
    HideFlashedHighlights();
    // Has to come before the put-back movie is played below: CloseList makes the edit floor's
    // movie the current one, and that is the one to play when leaving the list.
    if (floor < kEditFloor && list_open_) CloseList();
    // -1 means the edit floor, which has no terrain of its own; OkResult opens the list for it.
    chosen_floor_ = floor < kEditFloor ? floor : static_cast<int16_t>(-1);
    EnableScreenCover();
    // Set before the movie plays, since OnClipEnded reads it when the movie ends.
    pending_floor_ = floor;
    // The put-back movie's end puts the new floor in place.
    if (current_put_back_ != nullptr) {
        current_put_back_->Play();
    } else {
        PlaceFloor(floor);
    }
}

// Moves the choice to a new floor. The old dump movie and button are dealt with first, because the
// pointers to them are overwritten here. The screen cover stays up until the choose movie ends.
void LoadTrackScreen::PlaceFloor(int16_t floor) {
    if (current_dump_ != nullptr) current_dump_->Hide();
    if (current_floor_button_ != nullptr) current_floor_button_->EnableMouse();
    FloorMovies& movies = floors_[static_cast<size_t>(floor)];
    // Becomes null for a floor with no dump movie, hence the tests around it.
    current_dump_ = movies.dump;
    if (current_dump_ != nullptr) current_dump_->Show();
    movies.choose->Play();
    current_floor_button_ = &Member(static_cast<int16_t>(kFirstFloorMember + floor));
    current_floor_button_->DisableMouse();
    Member(kOkMember).EnableMouse();
}

// Reached from the OK button and from a double click on a window. The work itself waits in
// OkResult for the sprite's end.
void LoadTrackScreen::Ok() {
    ok_sprite_->Play();
    EnableScreenCover();
}

// Runs under the cover that Ok put up. With the list open and a track selected it goes to the
// editor; with the edit floor chosen it opens the list; for any other floor it plays the dump
// movie, whose end calls NewTrack.
void LoadTrackScreen::OkResult() {
    RootDocument& document = Root();
    PlayerFiles& files = document.player_files;
    if (list_open_ && document.current_track_index >= 0) {
        // The editor needs the track's terrain: a layout that does not read
        // is not opened.
        if (!ReadTrackFile(files.TrackFilePath(document.current_track_index, ".dat"),
                           TrackReadDepth::kNameAndTerrain)) {
            PlayNarration(load_failed_);
            // No further movie follows here to lift the cover, so it is lifted at once.
            DisableScreenCover();
            return;
        }
        document.editor_mode = kEditTrackMode;
        // Stores the page's first track, not the selected one; the selection stays in
        // current_track_index.
        files.SetTrackIndex(page_start_);
        LeaveWithTransition(kEditorScreenName, RootDocument::kTrailer);
        return;
    }
    if (chosen_floor_ < 0) {
        if (files.TrackCount() > 0) {
            OpenList();
        } else {
            // No track to list: the screen is the player's again.
            DisableScreenCover();
        }
        return;
    }
    document.load_track_visited = true;
    MovieProxy* dump = floors_[static_cast<size_t>(chosen_floor_)].dump;
    dump->Show();
    dump->Play();
}

void LoadTrackScreen::OpenList() {
    floors_[kEditFloor].put_back->Hide();
    Member(static_cast<int16_t>(kFirstFloorMember + kEditFloor)).DisableMouse();
    // All are enabled first, and ShowTrackPage then disables the windows that have no track. The
    // other way round, an empty window could be clicked.
    EnableMembers(kWindow1Member, kSaveDiskMember, true);
    list_panel_->Show();
    list_open_ = true;
    ShowTrackPage(kFirstShownPage);
    Root().editor_mode = kEditTrackMode;
    DisableScreenCover();
}

// Does nothing when the list is closed. Otherwise it undoes OpenList and leaves the edit floor as
// the current one, so that ChooseFloor can put it back like any other.
void LoadTrackScreen::CloseList() {
    if (!list_open_) return;
    StopFloorFlash();
    HideFlashedHighlights();
    current_put_back_ = floors_[kEditFloor].put_back;
    current_put_back_->Show();
    // OpenList disabled this button; as the current one it is enabled again by PlaceFloor.
    current_floor_button_ = &Member(static_cast<int16_t>(kFirstFloorMember + kEditFloor));
    EnableMembers(kWindow1Member, kSaveDiskMember, false);
    list_panel_->Hide();
    for (CanvasProxy* window : windows_) window->Hide();
    no_track_->Hide();
    for (TextProxy* name : names_) name->Hide();
    HideWindowHighlights();
    list_open_ = false;
    Root().editor_mode = kListClosedMode;
}

void LoadTrackScreen::NewTrack() {
    RootDocument& document = Root();
    group_->DisableAll();
    EnableScreenCover();
    document.editor_mode = kNewTrackMode;
    // Zero or more here: OkResult plays a dump movie only when chosen_floor_ is not negative.
    document.new_track_terrain = chosen_floor_;
    LeaveWithTransition(kEditorScreenName, RootDocument::kTrailer);
}

void LoadTrackScreen::Help() {
    RootDocument& document = Root();
    StopFloorFlash();
    HelpSprite().Play();
    group_->Start();
    // Everything from OK to the save button is off while the help runs; RefreshGroup brings back
    // what fits once it has ended or been stopped.
    EnableMembers(kOkMember, kSaveDiskMember, false);
    HideWindowHighlights();
    // The selection goes with its highlight. The click time is cleared too, so that the next click
    // on a window selects and does not count as a double click.
    document.current_track_index = -1;
    last_click_ms_ = 0;
}

void LoadTrackScreen::PlayReturn() { ReturnSprite().Play(); }

void LoadTrackScreen::HideWindowHighlights() {
    for (ImageProxy* highlight : window_highlights_) highlight->Hide();
}

void LoadTrackScreen::ShowTrackPage(int16_t command) {
    const PlayerFiles& files = Root().player_files;
    const int count = files.TrackCount();
    const int start = TrackPageStart(command, kLastPage, page_start_, count, files.TrackIndex());
    // A negative start becomes 0, so that ShowPageAt can use it as an index.
    ShowPageAt(static_cast<int16_t>(std::max(start, 0)));
}

// Shows two tracks from `start` on and drops the selection, so OK stays disabled until a window is
// clicked.
void LoadTrackScreen::ShowPageAt(int16_t start) {
    RootDocument& document = Root();
    Member(kOkMember).DisableMouse();
    document.current_track_index = -1;
    HideWindowHighlights();
    // A new page: its first click only selects.
    last_click_ms_ = 0;
    page_start_ = start;
    for (CanvasProxy* window : windows_) window->Fill(kWindowClearColour);
    for (TextProxy* name : names_) name->Show();
    const int count = document.player_files.TrackCount();
    // With 5 tracks and start 4, the first window shows track 4 and the second the no-track
    // picture. With none, both names are hidden and both windows disabled.
    if (count > start) {
        ShowWindow(0, start);
    } else {
        names_[0]->Hide();
        Member(kWindow1Member).DisableMouse();
    }
    if (count > start + 1) {
        ShowWindow(1, start + 1);
    } else {
        names_[1]->Hide();
        Member(kWindow2Member).DisableMouse();
        no_track_->Show();
    }
}

// `window` is 0 or 1 and `index` must be below the track count. The caller checks that.
void LoadTrackScreen::ShowWindow(int window, int index) {
    const PlayerFiles& files = Root().player_files;
    CanvasProxy& canvas = *windows_[static_cast<size_t>(window)];
    canvas.LoadPicture(files.TrackFilePath(index, ".map"));
    // A name that does not read shows empty, never the name before it.
    const std::optional<TrackFileRecord> track = ReadTrackFile(files.TrackFilePath(index, ".dat"), TrackReadDepth::kName);
    names_[static_cast<size_t>(window)]->SetText(track ? track->name : std::string());
    Member(static_cast<int16_t>(kWindow1Member + window)).EnableMouse();
    // The no-track picture stands for the second window alone, so filling the first leaves it as
    // it is.
    if (window == 1) no_track_->Hide();
    const Point place = kWindowPlaces[static_cast<size_t>(window)];
    canvas.MoveTo(place.x, place.y);
    canvas.Show();
}

// A first click selects the track, a second one on the same window within the double-click time
// acts as OK on that selection.
void LoadTrackScreen::ChooseWindow(int16_t window) {
    if (window < 0 || window > 1) return;
    RootDocument& document = Root();
    // Unsigned, so the difference below stays right when the clock wraps: from 4294967290 to 10
    // gives 16.
    const uint32_t now = static_cast<uint32_t>(document.ClockMilliseconds());
    // A remembered time of 0 is no click at all.
    if (window == last_window_ && last_click_ms_ != 0 && now - last_click_ms_ < kDoubleClickMilliseconds) {
        Ok();
    } else {
        // On the page starting at 4, window 1 is track 5.
        document.current_track_index = static_cast<int16_t>(page_start_ + window);
        window_highlights_[static_cast<size_t>(window)]->Show();
        window_highlights_[static_cast<size_t>(1 - window)]->Hide();
        Member(kOkMember).EnableMouse();
    }
    last_click_ms_ = now;
    last_window_ = window;
}

// On failure the list stays as it was and a sound tells which kind of failure it was.
void LoadTrackScreen::LoadFromFloppy() {
    RootDocument& document = Root();
    PlayerFiles& files = document.player_files;
    const FloppyImport import = ImportTrackFromFloppy(files);
    if (import.outcome != FloppyOutcome::kDone) {
        PlayNarration(import.outcome == FloppyOutcome::kNotOpened ? floppy_not_opened_ : load_failed_);
        return;
    }
    // The catalogue has to be read again first, or the search below would not find the new set.
    files.ScanTracks();
    // The page that holds the new track, wherever the catalogue sorts it.
    const std::string picture = import.base + ".map";
    for (int index = 0; index < files.TrackCount(); ++index) {
        if (files.TrackFilePath(index, ".map") == picture) {
            // Pages start at even numbers: a track at index 5 is shown on the page starting at 4.
            ShowPageAt(static_cast<int16_t>(index - index % 2));
            return;
        }
    }
    // Reached when the catalogue does not list the new picture.
    ShowTrackPage(kLastPage);
}

void LoadTrackScreen::SaveToFloppy() {
    RootDocument& document = Root();
    // Help and every page change set the index to -1, so after either a track must be clicked
    // again before it can be saved.
    if (document.current_track_index < 0) {
        PlayNarration(no_track_chosen_);
        return;
    }
    const FloppyOutcome outcome = ExportTrackToFloppy(document.player_files, document.current_track_index);
    if (outcome != FloppyOutcome::kDone) {
        PlayNarration(outcome == FloppyOutcome::kNotOpened ? floppy_not_opened_ : save_failed_);
    }
    HideWindowHighlights();
}

}  // namespace vardo
